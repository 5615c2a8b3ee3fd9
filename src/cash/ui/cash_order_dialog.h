#pragma once

#include "cash/cash_orders.h"
#include "core/ui/edit_dialog.h"

class DateBox;
class MoneyBox;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TDM;
class TfmViborSpravka;

// "Кассовый ордер": one cash order of the cash orders journal, or the one a
// cash journal row gets. The number offered follows the kind chosen
// (nomer_ko1, nomer_ko2); the credit is for an outgoing order, the VAT for
// an incoming one.
class TfmAddEditKO : public EditDialog
{
    Q_OBJECT
public:
    TfmAddEditKO(TDM &dm, TfmViborSpravka *chooser, QWidget *parent = nullptr);

    qint64 nomer_ko1 = 0;
    qint64 nomer_ko2 = 0;
    qint64 kod_sclient = 0;
    qint64 kod_swork = 0;

    // Fills the fields from an order; its number is the one offered for its kind.
    void load(const CashOrder &order);
    CashOrder order() const;
    // "Провести по кассе" and "Печать"
    bool post() const;
    bool print() const;
    CashOrderPosting posting() const { return {kod_sclient, kod_swork}; }
    // After a save: tells the window's user when the order `kod` got another
    // number than the one in the dialog (another workstation took it).
    void tellSavedNumber(QWidget *window, qint64 kod) const;

private:
    void kindChosen();
    void choosePerson();

    TDM &m_dm;
    TfmViborSpravka *m_chooser;
    QRadioButton *m_ko1;
    QRadioButton *m_ko2;
    QSpinBox *m_number;
    DateBox *m_date;
    QLineEdit *m_debit;
    QLineEdit *m_credit;
    MoneyBox *m_amount;
    QDoubleSpinBox *m_vat;
    QLineEdit *m_basis;
    QGroupBox *m_personGroup;
    QLineEdit *m_person;
    QCheckBox *m_post;
    QCheckBox *m_print;
};
