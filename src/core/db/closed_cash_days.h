#pragma once

#include <QString>

class Database;

// The lock a closed cash day puts on the cash desk: no cash row (SKASSA)
// or cash order (KO) dated on or before the last closed day is added,
// changed or deleted. The database holds the lock itself, so no command or
// program writes around it, and its refusal names the day and who closed it.
namespace ClosedCashDays {

// Makes the triggers of the lock (a step of the schema).
void lock(Database &db);

// Whether an engine's error text is the lock's refusal.
bool isRefusal(const QString &engineText);

// The refusal as the user reads it, for the last closed day (SQLite's
// trigger can only raise a fixed text; the server's composes this itself).
QString refusal(const Database &db);

} // namespace ClosedCashDays
