#pragma once

#include "orders/order_book.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// How a booking repeats: every everyWeeks weeks (1–8), `times` orders in
// all (2–52), or, with `until` given, as many as fall on or before it.
struct SeriesRepeat {
    int everyWeeks = 1;
    int times = 2;
    QDate until;   // invalid: `times` counts
};

// One date of a series as the master's day stands before it is booked.
struct SeriesDate {
    enum class Clash { None, Busy, OffShift };
    QDate date;
    Clash clash = Clash::None;
};

// A recurring booking: the same client, master, services and times every
// few weeks, each occurrence its own pre-booked order, all booked in one
// transaction. The orders carry their series and place in it, so the
// appointment book can cancel what follows.
namespace OrderSeries {

// The dates of the series from the first one; refuses a repeat outside
// the limits, saying which.
QList<QDate> dates(const QDate &first, const SeriesRepeat &repeat);

// Each date of the series, with whether its master has another order then
// (the booking's own busy check) or is not on shift that day (not among the
// masters the order editor offers).
QList<SeriesDate> check(const Database &db, const OrderDraft &draft, const SeriesRepeat &repeat);
// "16.03.2026 — мастер занят" for the list shown before booking.
QString clashText(const SeriesDate &date);

enum class Clashes { Skip, BookAnyway };

struct Booked {
    QList<BookedOrder> orders;    // in date order
    QList<SeriesDate> skipped;    // the dates left out
};

// Books the series as pre-booked orders. The dates whose master is busy or
// off shift are left out, or booked all the same (the busy question asked
// once for all of them). Goods go with the first order only: what a client
// buys is sold once. Refused, with nothing stored, when no date is left.
Booked book(Database &db, const OrderDraft &draft, const SeriesRepeat &repeat, Clashes clashes);
// "Записано заказов серии: 8. Пропущены дни: ..."
QString bookedText(const Booked &booked);

enum class Scope { ThisAndFollowing, Whole };

struct Cancelled {
    int cancelled = 0;   // pre-booked orders deleted
    int kept = 0;        // orders already begun or done, left as they are
};

// Cancels the orders of the series of order `kod` from that order on, or the
// whole series: only the orders not yet begun go, with their lines.
Cancelled cancel(Database &db, qint64 kod, Scope scope);
QString cancelledText(const Cancelled &cancelled);

} // namespace OrderSeries
