#pragma once

#include "core/money.h"
#include "core/order_state.h"
#include "core/percent.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

class Database;

// The work marks of an order: "Отметка о начале работы" takes a pre-booked
// order (0) into work (1) at the time the work really began;
// "Отметка о выполнении" takes an order in work to executed (2), and may be
// repeated on an executed one to correct it, with the time it ended. Both
// record which lines were really performed: only ticked lines are charged.
namespace WorkMarks {

enum class Mode { Start = 1, Completion = 2 };

// An order as the work mark sees it.
struct Order {
    qint64 kod = 0;
    qint64 zakaznomer = 0;
    QDate dt;
    QDateTime zakaztimebegin;
    qint64 zakaztimeitog = 0;   // planned or actual length, seconds
    OrderState zakaztype = OrderState::Booked;
    qint64 kod_swork = 0;
    qint64 kod_sclient = 0;
    QDateTime end() const { return zakaztimebegin.addSecs(zakaztimeitog); }
};

// What the user ticked and entered in the work-mark dialog.
struct Mark {
    QDate day;                  // the journal's day
    QTime time;                 // the start (Start) or the end (Completion)
    qint64 kod_swork = 0;       // the master
    QList<qint64> performedServices;   // keys of the ticked service lines
    QList<qint64> usedGoods;           // keys of the ticked goods lines
};

Order order(const Database &db, qint64 kod);

// The length of an order that started at `start` and ended at the time of
// day `end`, taken modulo one day: 23:30 to 00:30 is one hour.
qint64 durationUntil(const QDateTime &start, const QTime &end);

// The question to ask before a mark whose period (the entered time and the
// order's planned length) meets another order of the same master that day;
// empty when it meets none.
QString overlapQuestion(const Database &db, qint64 order, const Mark &mark);

// Writes the mark in one transaction. Refuses a missing master, a mark that
// would move the order back, and ticking goods the batch no longer holds.
// A goods line left unticked leaves the order and its pieces return to stock.
void mark(Database &db, qint64 order, Mode mode, const Mark &mark);

} // namespace WorkMarks
