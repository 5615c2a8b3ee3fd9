#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "orders/order_book.h"

#include "order_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <mutex>
#include <thread>

// Two workstations, each on its own connection to one salon, book at the
// same moment: in every round both want the same half hour of Анна (one
// must be refused), and each books a half hour of Белла of its own (both
// land). No slot is taken twice and no order number is given out twice.
TEST(ConcurrentBooking, TwoWorkstationsNeverShareASlotOrAnOrderNumber)
{
    OrderSalon s;
    const QString location = s.t.path();
    const qint64 numberBefore = s.count("select ZAKAZNOMER from SPARAM");
    constexpr int Rounds = 8;
    std::barrier together(2);
    std::atomic<int> refused{0};
    std::mutex failuresLock;
    QStringList failures;

    auto workstation = [&](int seat) {
        try {
            Database db(location);
            for (int round = 0; round < Rounds; ++round) {
                const QTime start = QTime(9, 0).addSecs(round * 1800);
                OrderDraft contested = s.draft(start, start.addSecs(1800));
                OrderDraft own = s.draft(start.addSecs(seat * 5 * 3600), start.addSecs(seat * 5 * 3600 + 1800));
                own.kod_swork = s.bella;
                together.arrive_and_wait();
                try {
                    OrderBook::book(db, contested);
                } catch (const DomainError &) {
                    ++refused;
                }
                OrderBook::book(db, own);
            }
        } catch (const std::exception &e) {
            const std::lock_guard lock(failuresLock);
            failures << QString::fromStdString(e.what());
        }
    };
    std::thread first(workstation, 0);
    std::thread second(workstation, 1);
    first.join();
    second.join();

    ASSERT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(refused.load(), Rounds);
    EXPECT_EQ(s.count("select count(*) from ZPLAN"), 3 * Rounds);
    EXPECT_EQ(SqlQuery::scalar(s.db, "select count(distinct zakaztimebegin) from ZPLAN where kod_swork = :w", {{"w", s.anna}})
                  .toLongLong(),
              Rounds);
    EXPECT_EQ(s.count("select count(distinct zakaznomer) from ZPLAN"), 3 * Rounds);
    EXPECT_EQ(s.count("select ZAKAZNOMER from SPARAM"), numberBefore + 3 * Rounds);
}
