#pragma once

#include "cash/cash_operations.h"
#include "core/ui/edit_dialog.h"

class DateBox;
class MoneyBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TDM;

// The fields every cash desk operation is entered with: the kind, the day,
// the article of that kind, cash or non-cash with "Печать КО", the amount
// and the note. The cash operation dialog and the order payment add their
// own rows (the person, the client's balance) and their saving command.
// While open the caption shows the kind chosen.
class CashOperationDialog : public EditDialog
{
    Q_OBJECT
public:
    CashOperationDialog(TDM &dm, const QString &caption, QWidget *parent = nullptr);

    // A new operation: income, cash, "Печать КО" ticked, no amount, the
    // note given; the article is the first of the kind whose name begins
    // with `preferredArticle` (letter case ignored), else the first.
    void loadNew(const QDate &day, const QString &note = {}, const QString &preferredArticle = {});
    // An operation as stored: the kind from its income flag, the amount
    // unsigned, its article.
    void loadOperation(const CashOperation &operation);

    // The operation as entered, its moment the day chosen at the current
    // time of day; the keys of people and orders are the caller's.
    CashOperation operation() const;
    // Whether saving issues a cash order: "Печать КО" ticked for cash money.
    bool cashOrder() const;

    bool income() const;

protected:
    // Saves through `command` and, when the operation has its cash order
    // and "Печать КО" is ticked, prints it; a printout that cannot be made is reported, the save stays.
    bool runSave(const std::function<SavedCashOperation()> &command);

    void setAmount(const Money &amount);

    // The key of the row saved by the last runSave that went through.
    qint64 savedKey() const { return m_saved.kod; }

private:
    void kindChosen();
    void readArticles(qint64 current, const QString &preferred);

    TDM &m_dm;
    QString m_caption;
    QRadioButton *m_income;
    QRadioButton *m_expense;
    DateBox *m_date;
    QComboBox *m_article;
    QRadioButton *m_cash;
    QRadioButton *m_nonCash;
    QCheckBox *m_printKO;
    MoneyBox *m_amount;
    QLineEdit *m_note;
    SavedCashOperation m_saved;
};
