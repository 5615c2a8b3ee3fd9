#pragma once

#include "core/money.h"
#include "core/order_state.h"
#include "core/percent.h"
#include "orders/series_place.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>

class Database;

// A service line of an order being composed (ZSERVICE).
struct OrderServiceLine {
    qint64 kod = 0;                // the stored row, 0 for a line not yet stored
    QString zakazname;
    qint64 zakaztime = 0;          // seconds
    Money price;
    Percent zaction;               // the promotion in force when the line was added
    bool candiscount = false;      // the service takes neither discounts nor promotions
    Percent prsalary;              // the master's share of the service
    Money price_seb;
    // Taken from a client's subscription: the line's own price is 0 and these
    // say what the visit is worth inside the subscription.
    qint64 kod_abonement = 0;      // ABONEMENTCLIENT.kod
    qint64 abonementnomer = 0;
    Money abonement_price;
    Money abonement_priceseb;
    Percent abonement_prsalary;
    // As stored: the card's discount the line is charged with and whether the
    // work was done. Booking and editing work the discount out again from the
    // card; only the work marks change `ch`.
    Percent skidka;
    bool ch = true;
};

// A goods line of an order: pieces of one delivery (ZMATERIAL, with its
// write-off in UMATERIAL).
struct OrderGoodsLine {
    qint64 kod = 0;                // the stored row, 0 for a new line
    QString materialname;
    qint64 materialcount = 1;
    Money price;                   // selling price of one piece
    Money price_seb;               // purchase price of one piece
    qint64 kod_smaterial = 0;
    qint64 kod_umaterial = 0;      // the delivery (receipt row) the pieces come from
    // As stored, as for a service line.
    Percent skidka;
    bool ch = true;
};

// What the order editor holds when it is saved.
struct OrderDraft {
    qint64 kod_sclient = 0;        // 0: a client new to the salon, made from clientName and clientTel
    QString clientName;
    QString clientTel;
    qint64 kod_swork = 0;          // the master
    QDate date;
    QTime start;
    QTime end;
    // Booking only: pre-booked ("Предварительная запись"), in work
    // ("Новый заказ"), or executed for a visit entered after it was done.
    OrderState zakaztype = OrderState::Booked;
    QDateTime dtadd;               // booking only: when the order was taken; now when not given
    QString prim;
    QList<OrderServiceLine> services;
    QList<OrderGoodsLine> goods;
    SeriesPlace series;            // booking only: the order's place in a recurring booking
};

// What an order was stored as.
struct BookedOrder {
    qint64 kod = 0;
    qint64 zakaznomer = 0;
    qint64 kod_sclient = 0;
};

// The time an order holds its master: from its start for its length, at
// least a second, whatever the order's state.
struct BusySpan {
    QDateTime begin;
    QDateTime end;
    bool overlaps(const QDateTime &otherBegin, const QDateTime &otherEnd) const
    {
        return begin < otherEnd && end > otherBegin;
    }
};

// Asked when the master already has another order overlapping the time;
// true books anyway. No question (an empty function) refuses.
using ConfirmBusy = std::function<bool()>;

// The writes of the appointment book: each command is one transaction
// holding the order, its lines, the goods written off, the counters and a
// client new to the salon, so a refusal or an error leaves nothing behind.
namespace OrderBook {

// The question the window asks through ConfirmBusy.
QString busyQuestion();

// Refuses, with the message the user sees, a draft that cannot be booked
// as it stands (no client, master, services or time).
void validate(const Database &db, const OrderDraft &draft);

// Whether another order of the draft's master (other than `order`) overlaps
// its day and time. Inside a transaction it holds the master's day against
// another workstation's booking until the commit.
bool masterBusy(const Database &db, qint64 order, const OrderDraft &draft);

// Books a new order; the order number and, for a new client, the client
// number are taken only here.
BookedOrder book(Database &db, const OrderDraft &draft, const ConfirmBusy &confirmBusy = {});

// Saves an edited order. Lines with a key are updated, lines without are
// added, stored lines absent from the draft are removed with their
// write-offs; an executed order is refused. The state and number stay.
BookedOrder edit(Database &db, qint64 kod, const OrderDraft &draft, const ConfirmBusy &confirmBusy = {});

// What holds the master on that day: every order of the master but
// `exceptOrder`, as the busy check of book() and edit() counts them.
QList<BusySpan> busySpans(const Database &db, qint64 kod_swork, const QDate &date, qint64 exceptOrder = 0);

// Removes an order with its lines, write-offs and reminder, whatever its state; cash
// rows that name it stay.
void remove(Database &db, qint64 kod);

// The stored order as the editor opens it (zakaztype is the stored state).
OrderDraft load(const Database &db, qint64 kod);
// The stored lines of an order, in the order they were added.
QList<OrderServiceLine> serviceLines(const Database &db, qint64 order);
QList<OrderGoodsLine> goodsLines(const Database &db, qint64 order);

} // namespace OrderBook
