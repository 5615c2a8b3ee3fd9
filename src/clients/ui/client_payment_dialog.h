#pragma once

#include "clients/client_account.h"
#include "core/ui/edit_dialog.h"

class DateBox;
class MoneyBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class TDM;

// "Оплата": an operation on the client's personal account, an income
// ("Приход") or an expense ("Расход"), in cash or not, under a cash desk
// article of its kind. The card uses it when no payment window of the
// orders subsystem was given.
class TfmClientPayment : public EditDialog
{
    Q_OBJECT
public:
    explicit TfmClientPayment(TDM &dm, QWidget *parent = nullptr);

    // A new operation: income in cash on `dt`, the article for paying for
    // services, no amount.
    void prepareNew(const QDate &dt);
    void prepareEdit(const ClientPayment &payment);
    // The operation as entered, dated with the time of saving.
    ClientPayment payment() const;

private:
    void kindChosen(qint64 article);

    TDM &m_dm;
    QRadioButton *m_income;
    QRadioButton *m_expense;
    DateBox *m_date;
    QComboBox *m_article;
    QRadioButton *m_cash;
    QRadioButton *m_nonCash;
    MoneyBox *m_amount;
    QLineEdit *m_note;
};
