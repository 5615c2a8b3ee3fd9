#pragma once

#include "core/money.h"

#include <QDate>
#include <QDateTime>

class Database;

// What the subscription dialog sells or changes.
struct SubscriptionSale {
    qint64 abonementnomer = 0;    // "№ п/п"
    qint64 kod_abonement = 0;     // the subscription type
    QDate abonementdatestart;
    QDate abonementdateend;
    qint64 abonementcount = 1;    // visits
    qint64 kod_skarta = 0;        // the card type whose percent comes off; 0 for none
    Money toCash;                 // "В кассу:": taken with the sale, nothing when 0
    QDateTime soldAt;             // the moment of the sale and its payment; empty: now
    qint64 proposed = 0;          // the number the dialog offered, 0 for none (Counters::take)
};

// The amounts the dialog shows for a type, a count and a card.
struct SubscriptionQuote {
    Money cost;         // "Стоимость:": count × the price of one visit of each service
    Money discounted;   // "С учетом скидки:": what the subscription adds to the client's charges
    Money toCash;       // "В кассу:" proposed: the discounted price less the client's credit, in kopecks, never below 0
};

// The subscriptions sold to clients (ABONEMENTCLIENT and the copies of their
// services in ABONEMENTCLIENTSERVICE).
namespace ClientSubscriptions {

// The cash desk article of subscription sales.
inline constexpr qint64 SaleArticle = 27;

// The price of one visit of each service of a type, summed (0 for none).
Money visitPrices(const Database &db, qint64 kod_abonement);
// The visits a type is sold with; 1 when there is no such type.
qint64 typeCount(const Database &db, qint64 kod_abonement);
// The percent of a card type; 0 for none.
Percent cardPercent(const Database &db, qint64 kod_skarta);
// `balance` is the client's as the card shows it: a credit lowers what is
// taken now, a debt raises it.
SubscriptionQuote quote(Money visitPrices, qint64 count, Percent cardPercent, Money balance);

// Sells a subscription of a type to a client (or a new card's draft key):
// the type's services are copied with their prices of the moment, the card
// type's percent is kept with it, the subscription counter takes its
// number (one left as proposed that another workstation took meanwhile
// moves on to the next free one), and toCash, when not 0, is recorded as the client's payment
// under article 27. Returns the subscription's key.
qint64 sell(Database &db, qint64 kod_sclient, const SubscriptionSale &sale);
// Changes a subscription: its type, dates, count and card (with the card's
// present percent); a new type brings its services anew, the same type
// keeps the copies. The number and the day of the sale stay.
void change(Database &db, qint64 kod, const SubscriptionSale &sale);
// Removes a subscription with its services. The payment taken for it stays
// in the cash desk, and orders keep the lines that used it.
void remove(Database &db, qint64 kod);

} // namespace ClientSubscriptions
