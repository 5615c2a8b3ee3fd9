#include "core/db/sql_query.h"
#include "demo/demo_data.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

qint64 count(const Database &db, const char *sql, const QDateTime &now)
{
    return SqlQuery::scalar(db, QString::fromUtf8(sql), {{"now", now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}})
        .toLongLong();
}

} // namespace

// A year of a small salon, built up to a Tuesday afternoon: the figures an
// owner looks at first are those of a salon that could exist.
TEST(DemoSalon, TellsAStoryAnOwnerWouldBelieve)
{
    TestDatabase salon;
    const DemoData::Size size{.years = 1, .masters = 4, .ordersPerDay = 14, .clients = 150, .seed = 5,
                              .today = {2026, 3, 10}, .now = {15, 0}};
    DemoData::fill(salon.db(), size);
    const QDateTime now = DemoData::nowOf(size);
    ASSERT_EQ(now, QDateTime(QDate(2026, 3, 10), QTime(15, 0)));
    const DemoData::Summary s = DemoData::summary(salon.db(), now);
    const QString told = DemoData::summaryLines(s).join('\n');
    SCOPED_TRACE(told.toStdString());

    EXPECT_GE(s.payrollPercent, 35);
    EXPECT_LE(s.payrollPercent, 50);
    EXPECT_GE(s.hoursPercent, 85);
    EXPECT_LE(s.hoursPercent, 115);
    EXPECT_LT(s.otherIncome.units() * 10, s.takings.units());   // under a tenth of the order payments

    // Clients pay for what they order: the middle one owes nothing and has
    // nothing ahead, a few owe and a few keep a deposit.
    EXPECT_LT(s.medianBalance.units() < 0 ? -s.medianBalance.units() : s.medianBalance.units(), Money::Scale);
    EXPECT_GT(s.clientsOwing, 0);
    EXPECT_LT(s.clientsOwing * 5, s.clients);
    EXPECT_GT(s.clientsWithDeposit, 0);
    EXPECT_LT(s.clientsWithDeposit * 5, s.clients);

    EXPECT_EQ(s.doneAfterNow, 0);
    EXPECT_EQ(s.cashAfterNow, 0);
    EXPECT_EQ(s.ordersOnHolidays, 0);
    EXPECT_EQ(s.subscriptionTypesSold, 3);
    EXPECT_GT(s.ordersWithPromotion, 0);
    EXPECT_GT(s.ordersWithCard, 0);

    // Today's page: the morning done, the evening still to come.
    const Database &db = salon.db();
    EXPECT_GT(count(db, "select count(*) from ZPLAN where dt = '2026-03-10' and zakaztype = 2 and zakaztimebegin < :now", now), 0);
    EXPECT_GT(count(db, "select count(*) from ZPLAN where dt = '2026-03-10' and zakaztype = 0 and zakaztimebegin > :now", now), 0);
    EXPECT_EQ(count(db, "select count(*) from ZPLAN where dtadd > :now", now), 0);
}

// Whatever the moment the salon is built up to, nothing after it is done or
// paid, and nothing at all happens on a public holiday.
TEST(DemoSalon, NothingAfterNowIsDoneOrPaid)
{
    struct Case {
        const char *what;
        QDate today;
        QTime now;
    };
    const Case cases[] = {
        {"before opening on the first of a month: its payroll not yet paid", {2026, 4, 1}, {8, 30}},
        {"mid-morning", {2026, 6, 16}, {10, 15}},
        {"New Year's Day, closed", {2027, 1, 1}, {11, 0}},
        {"the day after a holiday, late", {2026, 3, 9}, {20, 45}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase salon;
        const DemoData::Size size{.years = 1, .masters = 2, .ordersPerDay = 5, .clients = 40, .seed = 2,
                                  .today = c.today, .now = c.now};
        DemoData::fill(salon.db(), size);
        const DemoData::Summary s = DemoData::summary(salon.db(), DemoData::nowOf(size));
        EXPECT_EQ(s.doneAfterNow, 0);
        EXPECT_EQ(s.cashAfterNow, 0);
        EXPECT_EQ(s.ordersOnHolidays, 0);
    }
}

// Without a time the salon is built up to midday of the day given, so the
// same seed and day always give the same salon.
TEST(DemoSalon, NowIsMiddayOfTheDayGiven)
{
    EXPECT_EQ(DemoData::nowOf({.today = {2026, 3, 1}}), QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    EXPECT_EQ(DemoData::nowOf({.today = {2026, 3, 1}, .now = {9, 5}}), QDateTime(QDate(2026, 3, 1), QTime(9, 5)));
    EXPECT_EQ(DemoData::nowOf({}).date(), QDate::currentDate());
}
