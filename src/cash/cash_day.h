#pragma once

#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class Database;

// The cash desk's day as the drawer sees it: only cash money (non-cash
// never passes the drawer). The expected balance is the opening balance
// plus the day's income less its expense; at closing the administrator
// counts the drawer and the difference is counted − expected.
struct CashDay {
    QDate date;
    Money opening;     // the last closing's count, carried over the days since
    Money income;
    Money expense;     // positive
    Money closing;     // expected: opening + income − expense
    int ordersIn = 0;  // КО-1 of the day
    int ordersOut = 0; // КО-2 of the day
    bool closed = false;
    // Set once the day is closed.
    Money counted;
    Money difference;
    QString note;
    QString closedBy;
    QDateTime closedAt;
};

// Closing and reopening the cash desk's days. A closed day locks itself and
// every day before it: no cash row or cash order dated then can be added,
// changed or deleted (the database refuses it, whoever writes: see
// ClosedCashDays).
namespace CashDays {

// The day's figures; a closed day's as they were stored at its closing.
CashDay of(const Database &db, const QDate &day);

// Closes a day with the cash counted in the drawer. A difference needs a
// note; a day already closed, a day in the future and a day before the
// last closed one are refused.
CashDay close(Database &db, const QDate &day, const Money &counted, const QString &note, const QString &user,
              const QDateTime &at = QDateTime::currentDateTime());

// Opens the last closed day again; an earlier one stays locked by it, so
// only the last one can be reopened.
void reopen(Database &db, const QDate &day);

// The last closed day; an invalid date when no day was ever closed.
QDate lastClosed(const Database &db);

} // namespace CashDays
