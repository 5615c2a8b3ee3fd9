#pragma once

#include <QtGlobal>

class Database;

// The masters on shift of a day (dbSmena).
namespace MastersOnShift {

// Takes a master off a shift (the SSMENA row of type 0 with this key); the
// master's orders of that day stay.
void remove(Database &db, qint64 kod);

} // namespace MastersOnShift
