#pragma once

#include <QDate>
#include <QDateTime>

class Database;

namespace DemoData {

// Once a month, one operation under every cash article of the salon,
// written through the cash desk's own commands: the rent and the bills, the
// float put in and the takings taken to the bank, a certificate sold, a
// refund; cash ones with their cash order. None on a public holiday, none
// after now.
void monthlyCashDesk(Database &db, const QDate &firstDay, const QDateTime &now, int seed);

// The change log keeps the demo's last days only: the writes of `date`
// are recorded, dated that day, when it is one of those; an invalid date
// records again at the clock's time.
inline constexpr int RecordedDays = 30;
void recordDay(Database &db, const QDate &date, const QDate &today);

} // namespace DemoData
