#pragma once

#include "cash/ui/cash_operation_dialog.h"
#include "orders/order_payment.h"

class QLineEdit;

// "Оплата услуг/товаров": a cash desk operation of a client, an order's
// payment when it comes from the order journal. It shows the client's
// balance and the value of the order, and proposes the client's whole debt.
class TfmOplataUslugiTovar : public CashOperationDialog
{
    Q_OBJECT
public:
    explicit TfmOplataUslugiTovar(TDM &dm, QWidget *parent = nullptr);

    // A new operation of the client (kod_zplan 0: not for an order) dated
    // dt, starting with the note given. Returns whether it was saved.
    bool pay(qint64 kod_sclient, qint64 kod_zplan, const QDate &dt, const QString &note = {});
    // Edits a cash operation of the client.
    bool editPayment(qint64 kod_sclient, qint64 kod_skassa);
    // The name a client not saved yet goes by on the cash order.
    void setUnsavedName(const QString &name) { m_unsavedName = name; }

private:
    OrderPaymentFigures showClient(qint64 kod_sclient, qint64 kod_zplan);

    TDM &m_dm;
    QLineEdit *m_client;
    QLineEdit *m_balance;
    QLineEdit *m_ordered;
    QString m_unsavedName;
};

// Opens the payment of an order for the order journal; returns whether a
// payment was saved.
bool payOrder(TDM &dm, qint64 kod_zplan, QWidget *parent = nullptr);

// The client card's personal account: records a cash operation of the
// client dated dt (kod_skassa 0) or changes the row kod_skassa; returns
// whether it was saved. unsavedName names a client whose card is not saved
// yet, for the cash order.
bool payClient(TDM &dm, QWidget *parent, qint64 kod_sclient, const QString &unsavedName, qint64 kod_skassa,
               const QDate &dt);
