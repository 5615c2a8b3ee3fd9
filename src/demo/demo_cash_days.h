#pragma once

#include <QDate>

class Database;

namespace DemoData {

// The drawer counted and closed every evening up to a month before today,
// the count matching the books but for an odd shortfall explained in a note;
// the last month is left open, as a salon that has not closed it yet.
void closedCashDays(Database &db, const QDate &firstDay, const QDate &today, int seed);

} // namespace DemoData
