#pragma once

#include "orders/order_book.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// A client's subscription with visits left on a day.
struct UsableSubscription {
    qint64 kod = 0;                // ABONEMENTCLIENT.kod
    qint64 abonementnomer = 0;
    QString abonementname;
    qint64 freeCount = 0;          // visits left
};

// A client as the editor's searches find it.
struct OrderClient {
    qint64 kod = 0;
    qint64 clientkod = 0;
    QString clientfio;
    QString clienttel;
    QString clientkarta;
    Percent cardPercent;
};

// What the order editor reads to fill itself; nothing here writes.
namespace OrderEditorData {

// The discount of the client's card, 0 without a card or a client.
Percent cardPercent(const Database &db, qint64 kod_sclient);

// The percent of the promotion in force for a service at a moment, 0 when
// none; where promotions overlap the one saved last counts.
Percent promotionInForce(const Database &db, qint64 kod_sservice, const QDateTime &moment);

// A line for a service of the catalogue at the moment of the order: the
// price of the moment, the promotion in force unless the service takes no
// discounts.
OrderServiceLine serviceLine(const Database &db, qint64 kod_sservice, const QDateTime &moment);

// The client's subscriptions valid on the day with visits left.
QList<UsableSubscription> usableSubscriptions(const Database &db, qint64 kod_sclient, const QDate &date);

// The lines of a subscription's services, price 0, each carrying what the
// visit is worth inside the subscription.
QList<OrderServiceLine> subscriptionLines(const Database &db, qint64 kod_abonementclient);

// Pieces of a delivery not yet sold or written off.
qint64 stockLeft(const Database &db, qint64 kod_umaterial);

// A goods line of one piece from a delivery.
OrderGoodsLine goodsLine(const Database &db, qint64 kod_umaterial);

// The first client whose name, phone or card begins with the text, or whose
// number is the number, deleted and black-listed ones included; kod 0 when
// none.
enum class ClientSearch { Name, Phone, Card, Number };
// The client of that key, as a search or the client chooser gives one; kod 0
// when there is none.
OrderClient client(const Database &db, qint64 kod);
OrderClient findClient(const Database &db, ClientSearch field, const QString &text);

// The clients the name box offers: those neither black-listed nor taken
// off, by name (and, for a name two clients share, by number).
QList<OrderClient> offeredClients(const Database &db);

} // namespace OrderEditorData
