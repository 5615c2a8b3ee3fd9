/*
 * Checks three subscription datasets against rows seeded into a fresh test database.
 * "dbAbonementCount" reports booked, used and left visits for one client on a given day.
 * "dbProdAbonent" lists subscriptions sold in a period with their summed prices.
 * "dbAbonementClient" lists all of one client's subscriptions. Each test builds clients,
 * subscriptions and orders through the JournalRows helpers, opens the dataset through TDM, and
 * reads the cells by field name.
 */
#include "core/data_module.h"
#include "support/gtest_qt.h"
#include "support/journal_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace JournalRows;

namespace {

// Every day used lies in one month, so day(d) is day d of it; the subscriptions below run from day
// 1 to day 31 of that month.
QDate day(int d) { return QDate(2026, 3, d); }

// An order of the subscription's client (or of another client) holding
// `lines` service lines paid by the subscription.
struct Visit {
    // Going by the cases below, order types 0 and 1 count as booked and type 2 as used.
    int zakaztype;
    QDate date;
    int lines = 1;
    bool otherClient = false;
};

struct VisitCase {
    const char *name;
    QList<Visit> visits;
    // Expected values of ozidcount, vipcount and FreeCount on day 15.
    int booked, used, left;
};

} // namespace

TEST(SubscriptionVisits, BookedUsedAndLeft)
{
    // Left is the subscription's 3 visits less booked and used. In the last case there are 2
    // completed and 2 booked orders, so 3 − 2 − 2 = −1.
    const VisitCase cases[] = {
        {"nothing booked: all visits left", {}, 0, 0, 3},
        {"a visit is one order however many lines it holds", {{0, day(5), 2}}, 1, 0, 2},
        {"booked and begun count as booked, completed as used",
         {{0, day(5)}, {1, day(6)}, {2, day(7)}}, 2, 1, 0},
        {"orders outside the period or of another client do not count",
         {{2, QDate(2026, 2, 28)}, {2, QDate(2026, 4, 1)}, {0, day(9), 1, true}}, 0, 0, 3},
        {"overbooked: left goes below zero",
         {{2, day(1)}, {2, day(2)}, {0, day(30)}, {0, day(31)}}, 2, 2, -1},
    };
    for (const VisitCase &c : cases) {
        // A fresh database for each case keeps one case's orders out of the next case's counts.
        TestDatabase t;
        const qint64 client = JournalRows::client(t.db(), "Клиентка");
        const qint64 other = JournalRows::client(t.db(), "Другая");
        // Three visits from day 1 to day 31, with one service priced 1100.
        const qint64 ab = subscription(t.db(), client, 3, {}, day(1), day(31), {rub("1100")});
        for (const Visit &v : c.visits) {
            const qint64 z = order(t.db(), {v.otherClient ? other : client, 0, v.date, v.zakaztype});
            for (int i = 0; i < v.lines; ++i)
                serviceLine(t.db(), z, {.abonement = ab, .abonementPrice = rub("1100")});
            serviceLine(t.db(), z, {.price = rub("500")});   // a line of its own does not make a visit
        }
        // Read on day 15, which lies inside the subscription's period.
        const Dataset rows = TDM(t.db()).open("dbAbonementCount", {{"dt", day(15)}, {"kod_sclient", client}});
        ASSERT_EQ(rows.rowCount(), 1) << c.name;
        EXPECT_EQ(rows.integer(0, u"ozidcount"), c.booked) << c.name;
        EXPECT_EQ(rows.integer(0, u"vipcount"), c.used) << c.name;
        EXPECT_EQ(rows.integer(0, u"FreeCount"), c.left) << c.name;
    }
}

TEST(SubscriptionVisits, OnlyTheClientsSubscriptionsValidOnTheDay)
{
    TestDatabase t;
    const qint64 client = JournalRows::client(t.db(), "Клиентка");
    // Only this subscription covers day 15. The next one starts on day 16, and the third belongs
    // to another client.
    const qint64 valid = subscription(t.db(), client, 5, {}, day(1), day(15), {rub("100")});
    subscription(t.db(), client, 5, {}, day(16), day(31), {rub("100")});
    subscription(t.db(), JournalRows::client(t.db(), "Другая"), 5, {}, day(1), day(31), {rub("100")});
    const TDM dm(t.db());
    const Dataset rows = dm.open("dbAbonementCount", {{"dt", day(15)}, {"kod_sclient", client}});
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.integer(0, u"kod"), valid);
    EXPECT_EQ(dm.open("dbAbonementCount", {{"kod_sclient", client}}).rowCount(), 0) << "no day, no rows";
}

TEST(SubscriptionVisits, PriceOfSoldSubscriptions)
{
    TestDatabase t;
    const qint64 client = JournalRows::client(t.db(), "Клиентка");
    // pricesum adds the service prices: 600 + 400 = 1000.
    subscription(t.db(), client, 2, rub("10"), day(2), day(31), {rub("600"), rub("400")});   // 2 × 900
    // A subscription with no services shows empty price cells, as row 1 checks below.
    subscription(t.db(), client, 4, {}, day(3), day(31), {});
    // This client is made with the extra flag set, and the subscription sold to them is left out
    // of the two rows.
    subscription(t.db(), JournalRows::client(t.db(), "Удалена", true), 2, {}, day(4), day(31), {rub("100")});
    // Sold outside the period, so it is not listed either.
    subscription(t.db(), client, 1, {}, QDate(2026, 4, 1), QDate(2026, 4, 30), {rub("100")});
    const TDM dm(t.db());

    const Dataset sold = dm.open("dbProdAbonent", Period{day(1), day(31)});
    ASSERT_EQ(sold.rowCount(), 2);
    EXPECT_EQ(shown(sold, 0, "pricesum"), "1000");
    EXPECT_EQ(shown(sold, 0, "pricesumcount"), "1800");
    EXPECT_EQ(shown(sold, 0, "CLIENTFIO"), "Клиентка");
    EXPECT_EQ(shown(sold, 1, "pricesum"), "");
    EXPECT_EQ(shown(sold, 1, "pricesumcount"), "");

    // Unlike the sales list, this dataset has no period, so the client's subscription from the
    // next month counts too.
    const Dataset own = dm.open("dbAbonementClient", {{"kod_sclient", client}});
    ASSERT_EQ(own.rowCount(), 3);
    EXPECT_EQ(shown(own, 0, "pricesumcount"), "1800");
}
