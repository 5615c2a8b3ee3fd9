// The rules the small catalogues keep whatever window drives them:
// promotions in force, subscription prices of one visit, one calendar row a
// month, card percents, and commands that leave nothing half-written.
#include "catalogues/catalogue_datasets.h"
#include "catalogues/discount_cards.h"
#include "catalogues/production_calendar.h"
#include "catalogues/promotions.h"
#include "catalogues/service_catalogue.h"
#include "catalogues/subscription_types.h"
#include "clients/client_directory.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "support/failing_write.h"
#include "support/gtest_qt.h"
#include "support/refusal.h"
#include "support/salon_cards.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

qint64 seconds(int h, int m) { return h * 3600 + m * 60; }

qint64 addService(Database &db, const QString &name, int roubles)
{
    ServiceData s;
    s.SERVICENAME = name;
    s.SERVICETIME = 3600;
    s.SERVICEPRICE = Money::fromRoubles(roubles);
    return ServiceCatalogue::addService(db, s);
}

// The percent dbService gives the service at the moment; null when none.
QVariant percentAt(const Database &db, qint64 service, const QDate &day, qint64 time)
{
    const Dataset d = dbService(db, day, time);
    for (int r = 0; r < d.rowCount(); ++r)
        if (d.value(r, u"KOD").toLongLong() == service)
            return d.value(r, u"pr");
    ADD_FAILURE() << "service " << service << " not listed";
    return {};
}

// Every row of a table, keys included, to see that a command left it as it was.
QStringList rows(const Database &db, const QString &table)
{
    SqlQuery q(db, "select * from " + table + " order by 1");
    q.exec();
    QStringList all;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.columnCount(); ++i)
            row << q.value(i).toString();
        all << row.join('|');
    }
    return all;
}

} // namespace

// A morning promotion (1st to 10th, 10:00 to 14:00, 20 %) under a week's
// promotion saved later (5th to 12th, all day, 30 %): the later one wins where
// both are in force, until the morning one is saved again.
TEST(CatalogueRules, PromotionInForceAndTheOneSavedLastWins)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 cut = addService(db, "Стрижка", 1000);
    const PromotionData morningData{"Утро", QDate(2026, 1, 1), QDate(2026, 1, 10), seconds(10, 0), seconds(14, 0), 20, {cut}};
    const PromotionData weekData{"Неделя", QDate(2026, 1, 5), QDate(2026, 1, 12), seconds(9, 0), seconds(21, 0), 30, {cut}};
    const qint64 morning = Promotions::add(db, morningData);
    const qint64 week = Promotions::add(db, weekData);

    struct Case {
        QDate day;
        int h, m;
        QVariant asSaved, morningResaved;
    };
    const QVariant none;
    const Case cases[] = {
        {QDate(2026, 1, 1), 10, 0, 20, 20},     // first day, start included
        {QDate(2026, 1, 3), 13, 59, 20, 20},
        {QDate(2026, 1, 3), 14, 0, none, none}, // end excluded
        {QDate(2026, 1, 3), 9, 59, none, none},
        {QDate(2026, 1, 10), 13, 59, 30, 20},   // both in force: the later key gives the percent
        {QDate(2026, 1, 10), 14, 0, 30, 30},    // only the week
        {QDate(2026, 1, 12), 20, 59, 30, 30},   // last day included
        {QDate(2026, 1, 13), 12, 0, none, none},
        {QDate(2025, 12, 31), 12, 0, none, none},
    };
    const auto checkAll = [&](QVariant Case::*expected, const char *state) {
        for (const Case &c : cases)
            EXPECT_EQ(percentAt(db, cut, c.day, seconds(c.h, c.m)), c.*expected)
                << state << " " << c.day.toString(Qt::ISODate).toStdString() << " " << c.h << ":" << c.m;
    };
    checkAll(&Case::asSaved, "as saved");
    // The information window lists every promotion in force, not only the winner.
    EXPECT_EQ(dbInfoAction(db, cut, QDate(2026, 1, 10), seconds(13, 59)).rowCount(), 2);
    EXPECT_EQ(dbInfoAction(db, cut, QDate(2026, 1, 10), seconds(14, 0)).rowCount(), 1);

    Promotions::edit(db, morning, morningData);
    checkAll(&Case::morningResaved, "morning saved again");

    // An edit that is refused, or that fails after its old rows were deleted,
    // leaves the rows and their keys, so the winner stays the same.
    const QStringList before = rows(db, "SACTION");
    PromotionData noServices = weekData;
    noServices.services.clear();
    EXPECT_EQ(refusal([&] { Promotions::edit(db, week, noServices); }), "Введите набор услуг!");
    failWrites(db, "refuse", "before insert on SACTION", "new.ActionName = 'сбой'");
    PromotionData failing = weekData;
    failing.ActionName = "сбой";
    EXPECT_THROW(Promotions::edit(db, week, failing), DbError);
    EXPECT_EQ(rows(db, "SACTION"), before);
    EXPECT_EQ(db.transactionDepth(), 0);
    checkAll(&Case::morningResaved, "after the failed edits");

    Promotions::edit(db, week, weekData);
    checkAll(&Case::asSaved, "week saved again");
}

// The type stores the price of one visit, four decimals kept; when the number
// of visits changes a line's price becomes that price times the new number.
TEST(CatalogueRules, SubscriptionPriceOfOneVisit)
{
    struct Case {
        qint64 lineUnits, count, visitUnits, resetCount, resetUnits;
    };
    const Case cases[] = {
        {50000000, 3, 16666667, 4, 66666668},   // 5000 for 3: 1666.6667 a visit
        {40000000, 5, 8000000, 4, 32000000},    // 4000 for 5: 800 a visit
        {2, 4, 0, 2, 0},                         // 0.00005 goes to the even 0
        {6, 4, 2, 3, 6},                         // 0.00015 goes to the even 0.0002
        {10, 4, 2, 1, 2},                        // 0.00025 goes to the even 0.0002
        {70000000, 1, 70000000, 2, 140000000},
    };
    for (const Case &c : cases) {
        const Money visit = SubscriptionTypes::visitPrice(Money::fromUnits(c.lineUnits), c.count);
        EXPECT_EQ(visit.units(), c.visitUnits) << c.lineUnits << " / " << c.count;
        EXPECT_EQ((visit * c.resetCount).units(), c.resetUnits) << c.lineUnits << " / " << c.count;
    }
    EXPECT_THROW(SubscriptionTypes::visitPrice(Money::fromRoubles(100), 0), DomainError);

    // Five visits of services priced 1000 and 500 cost 7500; the first line
    // lowered to 4000 stores 800 a visit and the type then costs 6500.
    TestDatabase t;
    Database &db = t.db();
    const auto line = [](const char *name, qint64 roubles) {
        return SubscriptionTypeService{name, 3600, Money::fromRoubles(roubles / 4),
                                       SubscriptionTypes::visitPrice(Money::fromRoubles(roubles), 5), 40};
    };
    const qint64 type = SubscriptionTypes::add(db, {"Уход", 5, {line("Стрижка", 4000), line("Укладка", 2500)}});
    const Dataset tree = dbAbonement(db);
    int typeRow = -1;
    for (int r = 0; r < tree.rowCount(); ++r)
        if (tree.value(r, u"fm").toLongLong() == type)
            typeRow = r;
    ASSERT_GE(typeRow, 0);
    EXPECT_EQ(tree.money(typeRow, u"price"), Money::fromRoubles(6500));
    EXPECT_EQ(SqlQuery::scalar(db, "select ASERVICEPRICE from SASERVICE where aservicename = 'Стрижка'").toLongLong(),
              Money::fromRoubles(800).units());
}

TEST(CatalogueRules, CalendarOneRowPerMonth)
{
    TestDatabase t;
    Database &db = t.db();
    // A month no one works is allowed; a month has at most 744 hours.
    const qint64 january = ProductionCalendar::setMonth(db, 2026, 1, 0);
    EXPECT_GT(ProductionCalendar::setMonth(db, 2026, 2, 744), 0);
    EXPECT_EQ(refusal([&] { ProductionCalendar::setMonth(db, 2026, 3, 745); }), "Часов в месяце может быть от 0 до 744!");
    EXPECT_EQ(refusal([&] { ProductionCalendar::setMonth(db, 2026, 0, 100); }), "Укажите месяц!");

    // Rows a former program left twice for a month go on the next save of it.
    SqlQuery::run(db, "insert into SCALENDAR (SYEAR, SMONTH, SDAY) values (2026, 1, 99)");
    EXPECT_EQ(ProductionCalendar::setMonth(db, 2026, 1, 120), january);
    EXPECT_EQ(rows(db, "SCALENDAR where SYEAR = 2026 and SMONTH = 1"),
              QStringList{QStringLiteral("%1|2026|1|120").arg(january)});
}

TEST(CatalogueRules, CardPercentsAndTheCopiesClientsKeep)
{
    TestDatabase t;
    Database &db = t.db();
    struct Case {
        double percent;
        QVariant stored;   // null: refused
    };
    const Case cases[] = {{0, 0}, {100, 100}, {7.5, 8}, {99.6, 100}, {-0.1, {}}, {100.1, {}}, {-5, {}}};
    for (const Case &c : cases) {
        const QString message = refusal([&] { DiscountCards::add(db, "Карта", c.percent); });
        if (c.stored.isNull()) {
            EXPECT_EQ(message, "«%»: процент должен быть от 0 до 100!") << c.percent;
        } else {
            EXPECT_EQ(message, "(принято)") << c.percent;
            EXPECT_EQ(SqlQuery::scalar(db, "select KARTAPR from SKARTA order by KOD desc").toInt(), c.stored.toInt())
                << c.percent;
        }
    }
    const qint64 gold = DiscountCards::add(db, "Золотая", 10);
    EXPECT_EQ(refusal([&] { DiscountCards::edit(db, gold, "Золотая", 101); }), "«%»: процент должен быть от 0 до 100!");

    const qint64 anna = ClientDirectory::add(db, SalonCards::client("Иванова Анна", 1, gold));
    const auto annaCard = [&] {
        return rows(db, QStringLiteral("(select CLIENTKARTANAME, CLIENTKARTAPR from SCLIENT where KOD = %1) card").arg(anna));
    };
    EXPECT_EQ(annaCard(), QStringList{"Золотая|10"});
    DiscountCards::edit(db, gold, "Золотая+", 15);
    EXPECT_EQ(annaCard(), QStringList{"Золотая|10"});
    DiscountCards::remove(db, gold);
    EXPECT_EQ(annaCard(), QStringList{"Золотая|10"});
}

// A command that fails halfway, after some of its statements ran, leaves the
// tables as they were before it.
TEST(CatalogueRules, AFailureHalfwayLeavesNothingHalfWritten)
{
    TestDatabase t;
    Database &db = t.db();
    const SubscriptionTypeService manicure{"Маникюр", 3600, Money::fromRoubles(300), Money::fromRoubles(1100), 45};
    const qint64 type = SubscriptionTypes::add(db, {"Маникюр: 5 посещений", 5, {manicure, manicure}});
    const qint64 march = ProductionCalendar::setMonth(db, 2026, 3, 168);
    ProductionCalendar::setMonth(db, 2026, 4, 175);

    struct Case {
        const char *what;
        const char *trigger;
        std::function<void()> command;
        QStringList tables;
    };
    const Case cases[] = {
        {"subscription type removed",
         "before delete on SABONEMENT", [&] { SubscriptionTypes::remove(db, type); }, {"SABONEMENT", "SASERVICE"}},
        {"subscription type rewritten",
         "before insert on SASERVICE", [&] { SubscriptionTypes::edit(db, type, {"Маникюр: 4", 4, {manicure}}); },
         {"SABONEMENT", "SASERVICE"}},
        {"calendar month moved onto another",
         "before update on SCALENDAR", [&] { ProductionCalendar::edit(db, march, 2026, 4, 170); }, {"SCALENDAR"}},
    };
    // Each case's failure is armed only while a row stands in "failing".
    SqlQuery::run(db, "create table failing (on_ integer)");
    for (const Case &c : cases)
        failWrites(db, QStringLiteral("refuse %1").arg(QLatin1String(c.trigger)), QLatin1String(c.trigger),
                   "exists (select 1 from failing)");
    for (const Case &c : cases) {
        QList<QStringList> before;
        for (const QString &table : c.tables)
            before << rows(db, table);
        SqlQuery::run(db, "insert into failing values (1)");
        EXPECT_THROW(c.command(), DbError) << c.what;
        SqlQuery::run(db, "delete from failing");
        for (int i = 0; i < c.tables.size(); ++i)
            EXPECT_EQ(rows(db, c.tables[i]), before[i]) << c.what;
        EXPECT_EQ(db.transactionDepth(), 0) << c.what;
    }
    // Without the failure the type goes with its services.
    SubscriptionTypes::remove(db, type);
    EXPECT_TRUE(rows(db, "SASERVICE").isEmpty());
}
