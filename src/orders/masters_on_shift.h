#pragma once

#include <QDate>
#include <QTime>

class Database;

// The masters on shift of a day (dbSmena).
namespace MastersOnShift {

// Puts a master on a working shift for a day, from begin to end. A day mark
// of another kind (leave, sickness) that day becomes the working shift; a
// master already on shift is refused.
void add(Database &db, const QDate &day, qint64 kod_swork, const QTime &begin, const QTime &end);

// Takes a master off a shift (the SSMENA row of type 0 with this key); the
// master's orders of that day stay.
void remove(Database &db, qint64 kod);

} // namespace MastersOnShift
