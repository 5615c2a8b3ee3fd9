/*
 * Closes every past cash day of the demo from firstDay up to 31 days before today, in one
 * transaction. Each day's closing balance comes from CashDays::of and is passed to
 * CashDays::close, usually unchanged. A random engine built from `seed` adds the occasional
 * shortfall and picks the closing minute.
 */
#include "demo/demo_cash_days.h"
#include "demo/demo_cash_desk.h"

#include "cash/cash_day.h"
#include "core/db/transaction.h"

#include <random>

namespace DemoData {

void closedCashDays(Database &db, const QDate &firstDay, const QDate &today, int seed)
{
    std::mt19937 random(std::uint32_t(seed) * 104729u + 7u);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Transaction transaction(db);
    for (QDate day = firstDay; day <= today.addDays(-31); day = day.addDays(1)) {
        const CashDay books = CashDays::of(db, day);
        // A drawer the books take below nothing is counted again the next
        // evening, never closed on a count that cannot be.
        if (books.closing.isNegative())
            continue;
        Money counted = books.closing;
        QString note;
        // About one day in sixty, and only when the books hold over 500 roubles, the count is 100
        // to 500 roubles short, in whole hundreds.
        if (pick(0, 59) == 0 && books.closing > Money::fromRoubles(500)) {
            counted -= Money::fromRoubles(pick(1, 5) * 100);
            note = QStringLiteral("Недостача: сдача выдана крупной купюрой, пересчитано с бухгалтером");
        }
        recordDay(db, day, today);
        CashDays::close(db, day, counted, note, QStringLiteral("Администратор"),
                        QDateTime(day, QTime(21, pick(5, 40))));
    }
    // Once the loop ends, the log goes back to recording at the clock's time.
    recordDay(db, {}, today);
    transaction.commit();
}

} // namespace DemoData
