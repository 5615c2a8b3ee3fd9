#pragma once

#include <QDate>
#include <QTime>

class Database;

// The masters on shift of a day (dbSmena).
namespace MastersOnShift {

// Puts a master on a working shift for a day with the hours given. A day
// mark of another kind that day becomes the working shift; a master already
// on shift is refused, as is an end not after the start.
void add(Database &db, const QDate &day, qint64 kod_swork, const QTime &begin, const QTime &end);

// Takes a master off a shift (the SSMENA row of type 0 with this key); the
// master's orders of that day stay.
void remove(Database &db, qint64 kod);

// How many orders the master of a shift (its SSMENA key) has on its day:
// the orders that leave the book's page when the shift is taken away.
int ordersOnShift(const Database &db, qint64 kod);

// Whether the master is among those the order editor offers for the day:
// on a working shift that day (dbSmena).
bool onShift(const Database &db, const QDate &day, qint64 kod_swork);

} // namespace MastersOnShift
