#include "core/db/sql_query.h"
#include "core/db/audit_log.h"
#include "orders/order_series.h"
#include "orders/planner_day.h"

#include "order_fixture.h"
#include "support/refusal.h"

#include <gtest/gtest.h>

namespace {

// Monday 2 March 2026 and the Mondays after it.
QDate monday(int week) { return OrderSalon::Day.addDays(7 * week); }

QList<QDate> mondays(std::initializer_list<int> weeks)
{
    QList<QDate> out;
    for (int w : weeks)
        out << monday(w);
    return out;
}

// Анна on shift every Monday of ten weeks.
void annaOnShift(OrderSalon &s, int weeks = 10)
{
    for (int w = 1; w < weeks; ++w)
        SalonRows::shift(s.db, s.anna, monday(w));
}

OrderDraft preBooking(const OrderSalon &s)
{
    OrderDraft d = s.draft();
    d.zakaztype = OrderState::Booked;
    return d;
}

// What a series may write, to show that a refusal wrote nothing.
QString footprint(const OrderSalon &s)
{
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(s.count("select count(*) from ZPLAN"))
        .arg(s.count("select count(*) from ZSERVICE"))
        .arg(s.count("select count(*) from UMATERIAL"))
        .arg(s.count("select count(*) from SCLIENT"))
        .arg(s.count("select ZAKAZNOMER from SPARAM"));
}

qint64 count(const OrderSalon &s, const QString &sql)
{
    return SqlQuery::scalar(s.db, sql).toLongLong();
}

// The orders of series `key` by their place: day, place/count and state.
QString places(const OrderSalon &s, qint64 key)
{
    SqlQuery q(s.db, "select dt, serianomer, seriacount, zakaztype from ZPLAN where kod_seria = :k order by serianomer");
    q.bind("k", key).exec();
    QStringList out;
    while (q.next())
        out << QStringLiteral("%1 %2/%3 s%4").arg(q.value("dt").toDate().toString(Qt::ISODate)).arg(q.value("serianomer").toInt())
                   .arg(q.value("seriacount").toInt()).arg(q.value("zakaztype").toInt());
    return out.join(", ");
}

} // namespace

struct DatesCase {
    const char *name;
    SeriesRepeat repeat;
    QList<QDate> dates;   // empty: refused
    const char *refusal;
};

// Every N weeks from the first date, K in all or as many as fall on or
// before the date; each limit refused with its own message.
TEST(OrderSeries, DatesFollowTheRepeatAndItsLimits)
{
    const DatesCase cases[] = {
        {"weekly, three", {1, 3, {}}, mondays({0, 1, 2}), ""},
        {"fortnightly, three", {2, 3, {}}, mondays({0, 2, 4}), ""},
        {"every eight weeks, two", {8, 2, {}}, mondays({0, 8}), ""},
        {"weekly, fifty-two", {1, 52, {}}, {}, ""},
        {"weekly until a Monday, it included", {1, 0, monday(4)}, mondays({0, 1, 2, 3, 4}), ""},
        {"fortnightly until the day before", {2, 0, monday(4).addDays(-1)}, mondays({0, 2}), ""},
        {"every 0 weeks", {0, 3, {}}, {}, "Повторять заказ можно раз в 1–8 недель!"},
        {"every 9 weeks", {9, 3, {}}, {}, "Повторять заказ можно раз в 1–8 недель!"},
        {"once", {1, 1, {}}, {}, "Число повторов заказа — от 2 до 52!"},
        {"53 times", {1, 53, {}}, {}, "Число повторов заказа — от 2 до 52!"},
        {"until before the next", {1, 0, monday(1).addDays(-1)}, {}, "До 08.03.2026 заказ не повторится ни разу: выберите дату позже!"},
        {"until before the first", {1, 0, monday(-1)}, {}, "До 23.02.2026 заказ не повторится ни разу: выберите дату позже!"},
        {"until a year and a week", {1, 0, monday(53)}, {},
         "До 08.03.2027 заказ повторится 54 раз, а можно не больше 52: выберите дату ближе!"},
    };
    for (const DatesCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.refusal) {
            EXPECT_EQ(refusal([&] { OrderSeries::dates(OrderSalon::Day, c.repeat); }), QString::fromUtf8(c.refusal));
            continue;
        }
        const QList<QDate> dates = OrderSeries::dates(OrderSalon::Day, c.repeat);
        if (c.dates.isEmpty()) {   // the largest: a year of Mondays
            ASSERT_EQ(dates.size(), 52);
            EXPECT_EQ(dates.last(), monday(51));
        } else {
            EXPECT_EQ(dates, c.dates);
        }
    }
}

// A repeat out of its limits, or a series whose every date is taken,
// stores nothing: no order, line, write-off, client or number.
TEST(OrderSeries, ARefusedSeriesStoresNothing)
{
    OrderSalon s;
    annaOnShift(s, 3);
    OrderBook::book(s.db, s.draft({10, 30}, {11, 30}), [] { return true; });
    OrderDraft d = preBooking(s);
    d.kod_sclient = 0;
    d.clientName = "Новикова Ирина";
    d.goods = {s.shampooLine(1)};
    const QString before = footprint(s);
    const struct {
        SeriesRepeat repeat;
        OrderSeries::Clashes clashes;
        const char *refusal;
    } cases[] = {
        {{9, 3, {}}, OrderSeries::Clashes::BookAnyway, "Повторять заказ можно раз в 1–8 недель!"},
        {{1, 53, {}}, OrderSeries::Clashes::BookAnyway, "Число повторов заказа — от 2 до 52!"},
        {{1, 0, monday(0)}, OrderSeries::Clashes::BookAnyway, "До 02.03.2026 заказ не повторится ни разу: выберите дату позже!"},
        // Week 0 is taken by the order above, weeks 4 and 8 have no shift.
        {{4, 3, {}}, OrderSeries::Clashes::Skip, "Заказы не записаны: во все дни серии мастер занят или не на смене."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(refusal([&] { OrderSeries::book(s.db, d, c.repeat, c.clashes); }), QString::fromUtf8(c.refusal));
        EXPECT_EQ(footprint(s), before);
    }
    OrderDraft nameless = d;
    nameless.clientName.clear();
    EXPECT_EQ(refusal([&] { OrderSeries::book(s.db, nameless, {1, 3, {}}, OrderSeries::Clashes::BookAnyway); }),
              "Укажите Ф.И.О клиента!");
    EXPECT_EQ(footprint(s), before);
}

// Ten weeks with the master busy in two of them: the two are listed, the
// other eight are booked as a series of eight pre-booked orders numbered in
// date order, all under the first one's key.
TEST(OrderSeries, ATenWeekSeriesWithTwoBusyWeeksBooksEightAndListsTheTwo)
{
    OrderSalon s;
    annaOnShift(s);
    for (int busy : {2, 6}) {
        OrderDraft other = s.draft({10, 30}, {11, 0});
        other.date = monday(busy);
        other.kod_sclient = 0;
        other.clientName = "Другая клиентка";
        OrderBook::book(s.db, other);
    }
    // Белла's order at the same time takes nothing from Анна.
    OrderDraft bellas = s.draft();
    bellas.kod_swork = s.bella;
    bellas.date = monday(4);
    OrderBook::book(s.db, bellas);
    const qint64 numberBefore = s.count("select ZAKAZNOMER from SPARAM");

    const SeriesRepeat tenWeeks{1, 10, {}};
    const QList<SeriesDate> checked = OrderSeries::check(s.db, preBooking(s), tenWeeks);
    ASSERT_EQ(checked.size(), 10);
    QStringList taken;
    for (const SeriesDate &d : checked)
        if (d.clash != SeriesDate::Clash::None)
            taken << OrderSeries::clashText(d);
    EXPECT_EQ(taken, QStringList({"16.03.2026 — мастер в это время занят", "13.04.2026 — мастер в это время занят"}));

    const OrderSeries::Booked booked = OrderSeries::book(s.db, preBooking(s), tenWeeks, OrderSeries::Clashes::Skip);
    ASSERT_EQ(booked.orders.size(), 8);
    ASSERT_EQ(booked.skipped.size(), 2);
    EXPECT_EQ(booked.skipped[0].date, monday(2));
    EXPECT_EQ(booked.skipped[1].date, monday(6));
    EXPECT_EQ(OrderSeries::bookedText(booked),
              "Записано заказов серии: 8.\nПропущены дни:\n16.03.2026 — мастер в это время занят\n"
              "13.04.2026 — мастер в это время занят");
    const qint64 key = booked.orders[0].kod;
    EXPECT_EQ(places(s, key), "2026-03-02 1/8 s0, 2026-03-09 2/8 s0, 2026-03-23 3/8 s0, 2026-03-30 4/8 s0, "
                              "2026-04-06 5/8 s0, 2026-04-20 6/8 s0, 2026-04-27 7/8 s0, 2026-05-04 8/8 s0");
    EXPECT_EQ(s.count("select count(*) from ZPLAN where kod_seria > 0"), 8);
    EXPECT_EQ(s.count("select ZAKAZNOMER from SPARAM"), numberBefore + 8);
    EXPECT_EQ(s.count("select count(distinct zakaznomer) from ZPLAN"), s.count("select count(*) from ZPLAN"));
    // Each the same client, master, time and services.
    for (const BookedOrder &o : booked.orders) {
        const OrderDraft stored = OrderBook::load(s.db, o.kod);
        EXPECT_EQ(stored.kod_sclient, s.client);
        EXPECT_EQ(stored.kod_swork, s.anna);
        EXPECT_EQ(stored.start, QTime(10, 0));
        EXPECT_EQ(stored.end, QTime(11, 0));
        ASSERT_EQ(stored.services.size(), 1);
        EXPECT_EQ(stored.services[0].zakazname, "Стрижка");
        EXPECT_EQ(stored.services[0].price, SalonRows::rub("1000"));
    }
    // The book shows each order's place in its series.
    const PlannerDay day = Planner::load(s.db, monday(1));
    ASSERT_EQ(day.items.size(), 1);
    EXPECT_EQ(day.items[0].series, (SeriesPlace{booked.orders[0].kod, 2, 8}));
}

// A day off shift is listed as such; booking all the same books all ten,
// also where the master is busy, without asking again. A client new to the
// salon is made once and goods go with the first order only.
TEST(OrderSeries, BookingAllTheSameBooksTheTakenDatesTooWithOneNewClient)
{
    OrderSalon s;
    annaOnShift(s, 4);
    OrderBook::book(s.db, [&] {
        OrderDraft other = s.draft();
        other.date = monday(1);
        return other;
    }());
    OrderDraft d = preBooking(s);
    d.kod_sclient = 0;
    d.clientName = "Новикова Ирина";
    d.goods = {s.shampooLine(2)};
    const QList<SeriesDate> checked = OrderSeries::check(s.db, d, {1, 5, {}});
    QList<SeriesDate::Clash> clashes;
    for (const SeriesDate &c : checked)
        clashes << c.clash;
    EXPECT_EQ(clashes, QList<SeriesDate::Clash>({SeriesDate::Clash::None, SeriesDate::Clash::Busy, SeriesDate::Clash::None,
                                                 SeriesDate::Clash::None, SeriesDate::Clash::OffShift}));
    EXPECT_EQ(OrderSeries::clashText(checked[4]), "30.03.2026 — мастер не на смене");

    const qint64 clients = s.count("select count(*) from SCLIENT");
    const OrderSeries::Booked booked = OrderSeries::book(s.db, d, {1, 5, {}}, OrderSeries::Clashes::BookAnyway);
    EXPECT_EQ(booked.orders.size(), 5);
    EXPECT_TRUE(booked.skipped.isEmpty());
    EXPECT_EQ(s.count("select count(*) from SCLIENT"), clients + 1);
    EXPECT_EQ(s.count("select count(distinct kod_sclient) from ZPLAN where kod_seria > 0"), 1);
    EXPECT_EQ(s.count("select count(*) from ZMATERIAL"), 1);
    EXPECT_EQ(s.count("select sum(materialcount) from UMATERIAL where spisanie = 1"), 2);
    EXPECT_EQ(count(s, "select count(*) from ZMATERIAL where kod_zplan = " + QString::number(booked.orders[0].kod)), 1);
    EXPECT_EQ(s.count("select count(*) from ZPLAN where kod_seria > 0 and seriacount = 5 and zakaztype = 0"), 5);
}

// Cancelling takes only the orders not yet begun, with their lines; one in
// work or done stays in the series and is counted as kept.
TEST(OrderSeries, CancellingKeepsTheOrdersAlreadyBegun)
{
    OrderSalon s;
    annaOnShift(s, 6);
    const OrderSeries::Booked booked = OrderSeries::book(s.db, preBooking(s), {1, 6, {}}, OrderSeries::Clashes::Skip);
    ASSERT_EQ(booked.orders.size(), 6);
    const auto kod = [&](int i) { return booked.orders[i].kod; };
    SqlQuery::run(s.db, "update ZPLAN set zakaztype = 1 where kod = :k", {{"k", kod(1)}});
    SqlQuery::run(s.db, "update ZPLAN set zakaztype = 2 where kod = :k", {{"k", kod(4)}});
    const qint64 single = OrderBook::book(s.db, s.draft({15, 0}, {16, 0})).kod;

    // From the third on: the third, fourth and sixth go, the fifth (done) stays.
    const OrderSeries::Cancelled following = OrderSeries::cancel(s.db, kod(2), OrderSeries::Scope::ThisAndFollowing);
    EXPECT_EQ(following.cancelled, 3);
    EXPECT_EQ(following.kept, 1);
    EXPECT_EQ(OrderSeries::cancelledText(following), "Отменено заказов серии: 3. Оставлено начатых или выполненных: 1.");
    EXPECT_EQ(s.count("select count(*) from ZPLAN where kod_seria > 0"), 3);
    EXPECT_EQ(s.count("select count(*) from ZSERVICE z left join ZPLAN p on p.kod = z.kod_zplan where p.kod is null"), 0);

    // The whole series from its done order: only the first is left to go.
    const OrderSeries::Cancelled whole = OrderSeries::cancel(s.db, kod(4), OrderSeries::Scope::Whole);
    EXPECT_EQ(whole.cancelled, 1);
    EXPECT_EQ(whole.kept, 2);
    EXPECT_EQ(places(s, kod(0)), "2026-03-09 2/6 s1, 2026-03-30 5/6 s2");
    EXPECT_EQ(count(s, "select count(*) from ZPLAN where kod = " + QString::number(single)), 1);

    EXPECT_EQ(refusal([&] { OrderSeries::cancel(s.db, single, OrderSeries::Scope::Whole); }), "Заказ не входит в серию!");
    EXPECT_EQ(refusal([&] { OrderSeries::cancel(s.db, kod(0), OrderSeries::Scope::Whole); }), "Заказ не найден!");
}

// The change log, as `tavrenix-cli audit` prints it, has each order of a
// series with its place, the first one's key stamped after its insert,
// and the cancelled ones deleted.
TEST(OrderSeries, TheChangeLogShowsTheSeriesAndItsCancelling)
{
    OrderSalon s;
    annaOnShift(s, 3);
    const OrderSeries::Booked booked = OrderSeries::book(s.db, preBooking(s), {1, 3, {}}, OrderSeries::Clashes::Skip);
    OrderSeries::cancel(s.db, booked.orders[1].kod, OrderSeries::Scope::ThisAndFollowing);
    const auto history = [&](qint64 kod) {
        AuditLog::Filter filter;
        filter.table = "ZPLAN";
        filter.key = kod;
        QStringList out;
        for (const AuditLog::Entry &e : AuditLog::read(s.db, filter)) {
            QStringList changes;
            for (const AuditLog::Change &c : e.changes)
                if (c.column.startsWith("seria") || c.column == "kod_seria")
                    changes << QStringLiteral("%1 %2>%3").arg(c.column).arg(c.before.toInteger()).arg(c.after.toInteger());
            out << e.action + ": " + changes.join(", ");
        }
        return out;
    };
    const QString key = QString::number(booked.orders[0].kod);
    EXPECT_EQ(history(booked.orders[0].kod),
              QStringList({"insert: kod_seria 0>0, serianomer 0>1, seriacount 0>3", "update: kod_seria 0>" + key}));
    EXPECT_EQ(history(booked.orders[2].kod),
              QStringList({"insert: kod_seria 0>" + key + ", serianomer 0>3, seriacount 0>3",
                           "delete: kod_seria " + key + ">0, serianomer 3>0, seriacount 3>0"}));
}
