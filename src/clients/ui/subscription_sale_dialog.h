#pragma once

#include "clients/client_subscriptions.h"
#include "core/ui/edit_dialog.h"

class DateBox;
class MoneyBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class TDM;

// "Абонемент": sells a subscription to a client or changes one sold. The
// type gives the number of visits and the price of one visit of each of its
// services; the card type gives the discount. "В кассу:" proposes the
// discounted price less the client's credit (never below 0) and may be
// changed; it is taken as a payment when saved.
class TfmAddEditAbonementClient : public EditDialog
{
    Q_OBJECT
public:
    explicit TfmAddEditAbonementClient(TDM &dm, QWidget *parent = nullptr);

    // A sale: the next number, no type yet, the current month, the card
    // type of the client's card. `balance` is the client's as the card shows it.
    void prepareSale(qint64 abonementnomer, qint64 kod_skarta, Money balance);
    // A change of a subscription sold; `balance` leaves the subscription
    // itself out, so an unchanged one proposes nothing to take.
    void prepareChange(const SubscriptionSale &sold, Money balance);

    SubscriptionSale sale() const;

private:
    void fillLists();
    void typeChosen();
    void cardChosen();
    void recompute();

    TDM &m_dm;
    Money m_balance;
    Money m_visitPrices;   // sumprice
    Percent m_skidka;
    QSpinBox *m_number;
    qint64 m_proposed = 0;   // the number offered to a sale
    QComboBox *m_type;
    DateBox *m_start;
    DateBox *m_end;
    QSpinBox *m_count;
    QLineEdit *m_cost;
    QLineEdit *m_discounted;
    MoneyBox *m_toCash;
    QComboBox *m_card;
};
