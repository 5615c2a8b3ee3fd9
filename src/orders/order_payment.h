#pragma once

#include "cash/cash_operations.h"
#include "core/money.h"

#include <QDate>
#include <QString>

class Database;

// What the payment of a client's order starts from.
struct OrderPaymentFigures {
    // The client's balance as the card shows it, in whole kopecks: positive
    // when the client has money in hand, negative when the client owes.
    Money balance;
    // The performed lines of the order in kopecks, when it is executed; else 0.
    Money ordered;
    // The amount proposed: the client's whole debt, 0 when there is none.
    Money proposed;
};

// The payment of an order ("Оплата услуг/товаров"): a cash desk operation of
// the client, tied to the order when one is paid. Paying changes neither the
// order nor its lines; whether an executed order counts as paid follows from
// the client's balance.
namespace OrderPayment {

OrderPaymentFigures figures(const Database &db, qint64 kod_sclient, qint64 kod_zplan);

// Records a payment of the client for the order (kod_zplan 0: none), with a
// cash order made out to the client when asked for and paid in cash.
SavedCashOperation pay(Database &db, qint64 kod_sclient, qint64 kod_zplan, const CashOperation &payment,
                       bool cashOrder);

} // namespace OrderPayment

// The order a payment is for: its client, and the note the payment starts
// with ("Оплата заказа №12 02.03.2026").
struct OrderToPay {
    qint64 kod_sclient = 0;
    QDate dt;
    QString note;
};

namespace OrderPayment {

// Refuses an order that is not there.
OrderToPay orderToPay(const Database &db, qint64 kod_zplan);

} // namespace OrderPayment
