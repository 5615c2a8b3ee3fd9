#pragma once

#include <QtGlobal>

class Database;

// The writes of the production calendar (table SCALENDAR): the working hours
// of a month, at most one row per year and month.
namespace ProductionCalendar {

// Sets the hours of a month: adds its row, or replaces the hours of the row
// the month already has. Returns the row's key.
qint64 setMonth(Database &db, int SYEAR, int SMONTH, int SDAY);
// Moves a row to another year and month with new hours; another row already
// holding that month is removed.
void edit(Database &db, qint64 kod, int SYEAR, int SMONTH, int SDAY);
void remove(Database &db, qint64 kod);

} // namespace ProductionCalendar
