/*
 * Tests of OnlineBooking: the free start times it offers, the services and masters it shows,
 * booking, cancelling, daily limits, and bookings made at the same moment. Each test builds its
 * own BookingSalon, a small salon in a fresh TestDatabase, and calls OnlineBooking with an
 * explicit "now", so notice and days-ahead rules can be traced by hand. Refusals are checked
 * against footprint(), a snapshot of every count a booking could change, taken before and after.
 * The concurrency tests open extra Database connections on the fixture's path and line up their
 * calls with a std::barrier.
 */
#include "booking/online_booking.h"

#include "core/db/database.h"
#include "core/db/engine.h"
#include "core/db/engine_sql.h"
#include "core/db/sql_query.h"
#include "orders/order_book.h"

#include "support/salon_rows.h"
#include "support/test_database.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <mutex>
#include <thread>

namespace {

// Formats start times as "HH:mm" joined by single spaces, so that a whole day's slots compare as
// one string; an empty list gives "", which the "no slots" cases expect.
QString times(const QList<QTime> &list)
{
    QStringList text;
    for (const QTime &t : list)
        text << t.toString(u"HH:mm");
    return text.join(' ');
}

// A salon open 10:00 to 14:00 in half-hour rows. Анна works the whole day
// and has two orders (10:30–11:30 pre-booked, 12:00–12:30 done); Белла's
// shift ends at 12:00; Вера is on shift but not offered on the page. The
// page offers an hour's haircut (1000 roubles, 10 % off from 2026-03-01);
// the manicure is not offered.
struct BookingSalon {
    // Most calls pass DayBefore (noon on 9 March) as "now", so that all of Day lies ahead and the
    // notice rule cuts nothing.
    static inline const QDate Day{2026, 3, 10};
    static inline const QDateTime DayBefore{Day.addDays(-1), QTime(12, 0)};

    TestDatabase t;
    // Members are initialised in declaration order: db refers into t, and the rows below are
    // written through db, so t and db must stay declared first.
    Database &db = t.db();
    qint64 anna = SalonRows::employee(db, "Анна");
    qint64 bella = SalonRows::employee(db, "Белла");
    qint64 vera = SalonRows::employee(db, "Вера");
    qint64 client = SalonRows::client(db, "Петрова Ольга", 7);
    // service() runs during member initialisation and writes through db, which its earlier
    // declaration has already bound.
    qint64 haircut = service("Стрижка", 3600, "1000", true);
    qint64 manicure = service("Маникюр", 1800, "500", false);

    BookingSalon()
    {
        // Times are in seconds: 36000 is 10:00, 50400 is 14:00, and 1800 gives the half-hour grid.
        // The counters are the last numbers used, so the two constructor orders take 42 and 43,
        // the first online booking takes 44, and a new client gets CLIENTKOD 8.
        SqlQuery::run(db, "update SPARAM set TIMESTART = 36000, TIMEEND = 50400, TIMEIND = 1800, ZAKAZNOMER = 41,"
                          " CLIENTNOMER = 7");
        // Every master but Вера is marked online; OnePhoneAtTwoMastersAtOnceMakesOneClient turns
        // her on by itself.
        SqlQuery::run(db, "update SWORK set ONLINE = 1 where ID <> :v", {{"v", vera}});
        SqlQuery::run(db, "update SCLIENT set CLIENTTEL = '+7 (900) 111-22-33' where kod = :c", {{"c", client}});
        // The 10 % promotion covers the whole of March and every second of the day (0 to 86399),
        // so 1000 roubles shows as 900 on Day and as 1000 on 2 April.
        SqlQuery::run(db, "insert into SACTION (kod_sservice, ActionName, ActionDataBegin, ActionDataEnd,"
                          " ActionTimeBegin, ActionTimeEnd, ActionPr) values (:s, 'Весна', '2026-03-01', '2026-03-31', 0, 86399, 10)",
                      {{"s", haircut}});
        for (qint64 master : {anna, bella, vera})
            SalonRows::shift(db, master, Day);
        // 43200 is 12:00, so the last hour-long haircut Белла can start is 11:00.
        SqlQuery::run(db, "update SSMENA set smenaend = 43200 where kod_swork = :b", {{"b", bella}});
        // An executed order still blocks its time. With the hour-long haircut, 10:30–11:30 and
        // 12:00–12:30 leave Анна only 12:30 and 13:00, since 13:00 plus an hour reaches closing.
        order(anna, QTime(10, 30), QTime(11, 30), OrderState::Booked);
        order(anna, QTime(12, 0), QTime(12, 30), OrderState::Executed);
    }

    // Adds a top-level service (KOD_TOP -1, TTOP 0) with its duration in seconds and its price in
    // SalonRows::rub form, and returns the new row's key; online decides whether the page offers
    // it.
    qint64 service(const char *name, int seconds, const char *price, bool online)
    {
        SqlQuery q(db, "insert into SSERVICE (KOD_TOP, TTOP, SERVICENAME, SERVICETIME, SERVICEPRICE, ONLINE)"
                       " values (-1, 0, :n, :t, :p, :o)");
        return q.bind("n", QString::fromUtf8(name)).bind("t", seconds).bind("p", SalonRows::rub(price)).bind("o", online).insert();
    }

    // Books through OrderBook, as the salon's staff would, with one service line whose zakaztime
    // is the length in seconds: 10:30 to 11:30 gives 3600.
    void order(qint64 master, const QTime &start, const QTime &end, OrderState state)
    {
        OrderDraft d;
        d.kod_sclient = client;
        d.kod_swork = master;
        d.date = Day;
        d.start = start;
        d.end = end;
        d.zakaztype = state;
        OrderServiceLine line;
        line.zakazname = "Стрижка";
        line.zakaztime = start.secsTo(end);
        d.services = {line};
        OrderBook::book(db, d);
    }

    // A valid request for the haircut by default. master 0 asks for any master, and the fixed
    // address is what the per-address limit counts.
    OnlineBooking::Request request(const QTime &time, qint64 master = 0, const QString &phone = "8 900 555-66-77") const
    {
        OnlineBooking::Request r;
        r.service = haircut;
        r.master = master;
        r.date = Day;
        r.time = time;
        r.name = "Иванова Мария";
        r.phone = phone;
        r.address = "192.0.2.10";
        return r;
    }

    qint64 count(const char *sql) const { return SqlQuery::scalar(db, sql).toLongLong(); }
    // Every row a refused booking could have left behind.
    QList<qint64> footprint() const
    {
        // Besides row counts, this holds SPARAM's two counters, so a refusal that used up an order
        // or client number without writing a row still shows as a change.
        return {count("select count(*) from ZPLAN"), count("select count(*) from ZSERVICE"),
                count("select count(*) from SCLIENT"), count("select count(*) from ONLINEBOOKING"),
                count("select count(*) from AUDITLOG"), count("select ZAKAZNOMER from SPARAM"),
                count("select CLIENTNOMER from SPARAM")};
    }
};

} // namespace

TEST(OnlineBookingSlots, ADayWorkedByHand)
{
    BookingSalon s;
    struct Case {
        const char *what;
        // A member pointer lets the table name a master before the fixture's keys are known; it is
        // resolved against s further down, where null becomes 0.
        qint64 BookingSalon::*master;   // nullptr: any master
        QDateTime now;
        const char *expected;
    };
    const QDateTime earlyThatDay(BookingSalon::Day, QTime(9, 0));   // two hours' notice: 11:00 on
    // Traces: for Белла, 10:00, 10:30 and 11:00 each end by 12:00; any master gives the union of
    // her slots and Анна's. Thirty days ahead (from 8 February) is still offered, 31 days (from 7
    // February) is not, and a "now" after Day offers nothing.
    const Case cases[] = {
        {"Анна: two orders", &BookingSalon::anna, BookingSalon::DayBefore, "12:30 13:00"},
        {"Белла: the shift ends at 12:00", &BookingSalon::bella, BookingSalon::DayBefore, "10:00 10:30 11:00"},
        {"any master: the union", nullptr, BookingSalon::DayBefore, "10:00 10:30 11:00 12:30 13:00"},
        {"Вера is not offered", &BookingSalon::vera, BookingSalon::DayBefore, ""},
        {"notice: not before 11:00", nullptr, earlyThatDay, "11:00 12:30 13:00"},
        {"the last day ahead", nullptr, BookingSalon::DayBefore.addDays(-29), "10:00 10:30 11:00 12:30 13:00"},
        {"beyond the days ahead", nullptr, BookingSalon::DayBefore.addDays(-30), ""},
        {"a day gone", nullptr, BookingSalon::DayBefore.addDays(2), ""},
    };
    for (const Case &c : cases) {
        const qint64 master = c.master ? s.*c.master : 0;
        EXPECT_EQ(times(OnlineBooking::slots(s.db, s.haircut, master, BookingSalon::Day, c.now)), QString::fromUtf8(c.expected))
            << c.what;
    }
    // The manicure is not offered online, so it has no slots even on a day with masters on shift.
    EXPECT_TRUE(OnlineBooking::slots(s.db, s.manicure, 0, BookingSalon::Day, BookingSalon::DayBefore).isEmpty());
    EXPECT_TRUE(OnlineBooking::slots(s.db, s.haircut, 0, BookingSalon::Day.addDays(1), BookingSalon::DayBefore).isEmpty())
        << "no one is on shift";
}

TEST(OnlineBookingOffer, ServicesWithTheirPromotionAndOfferedMasters)
{
    BookingSalon s;
    const QList<OnlineBooking::OfferedService> services = OnlineBooking::services(s.db, BookingSalon::DayBefore);
    ASSERT_EQ(services.size(), 1);
    EXPECT_EQ(services[0].kod, s.haircut);
    EXPECT_EQ(services[0].minutes, 60);
    // 900 is 1000 less the 10 % promotion, which runs until 31 March.
    EXPECT_EQ(services[0].price, SalonRows::rub("900"));
    EXPECT_EQ(OnlineBooking::services(s.db, QDateTime(QDate(2026, 4, 2), QTime(12, 0)))[0].price, SalonRows::rub("1000"));

    QStringList names;
    for (const OnlineBooking::OfferedMaster &m : OnlineBooking::masters(s.db, s.haircut))
        names << m.name;
    // Only online masters are listed, in this order; a service not offered online lists none.
    EXPECT_EQ(names, QStringList({"Анна", "Белла"}));
    EXPECT_TRUE(OnlineBooking::masters(s.db, s.manicure).isEmpty());
}

TEST(OnlineBookingBook, AnyMasterTakesTheFirstFreeAndCancelGivesTheTimeBack)
{
    BookingSalon s;
    // Any master at 10:00: Анна's 10:30 order overlaps the hour, so Белла takes it, which the
    // query below checks.
    const OnlineBooking::Booked booked = OnlineBooking::book(s.db, s.request(QTime(10, 0)), BookingSalon::DayBefore);
    EXPECT_EQ(booked.number, 44) << "the day's two orders took 42 and 43";
    EXPECT_EQ(booked.cancelToken.size(), 32);

    SqlQuery order(s.db, "select p.kod, p.kod_swork, p.zakaztype, p.prim, p.zakaztimeitog, c.CLIENTFIO, c.CLIENTTEL,"
                         " c.CLIENTKOD from ZPLAN p inner join SCLIENT c on c.kod = p.kod_sclient where p.zakaznomer = 44");
    order.exec();
    ASSERT_TRUE(order.next());
    EXPECT_EQ(order.value("kod_swork").toLongLong(), s.bella) << "Анна is busy at 10:00";
    EXPECT_EQ(order.value("zakaztype").toInt(), 0);
    EXPECT_EQ(order.value("prim").toString(), "Онлайн-запись");
    EXPECT_EQ(order.value("zakaztimeitog").toLongLong(), 3600);
    EXPECT_EQ(order.value("CLIENTFIO").toString(), "Иванова Мария");
    EXPECT_EQ(order.value("CLIENTKOD").toLongLong(), 8);
    const qint64 kod = order.value("kod").toLongLong();

    // The booking keeps only the SHA-256 hex of the cancel token; the two AUDITLOG checks below
    // show that neither the token nor its hash is written to the audit log.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(booked.cancelToken.toLatin1(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(SqlQuery::scalar(s.db, "select TokenHash from ONLINEBOOKING where kod_zplan = :k", {{"k", kod}}).toString(), hash);
    // The phone "8 900 555-66-77" is stored as the ten digits without the leading 8 or spaces.
    EXPECT_EQ(SqlQuery::scalar(s.db, "select Phone from ONLINEBOOKING where kod_zplan = :k", {{"k", kod}}).toString(), "9005556677");
    EXPECT_EQ(SqlQuery::scalar(s.db, "select count(*) from AUDITLOG where tablename = 'ZPLAN' and recordkod = :k"
                                     " and username = 'Онлайн-запись'", {{"k", kod}})
                  .toLongLong(), 1);
    EXPECT_EQ(SqlQuery::scalar(s.db, "select count(*) from AUDITLOG where changes like :t", {{"t", QString("%" + booked.cancelToken + "%")}})
                  .toLongLong(), 0);
    EXPECT_EQ(SqlQuery::scalar(s.db, "select count(*) from AUDITLOG where changes like :t", {{"t", QString("%" + hash + "%")}})
                  .toLongLong(), 0);
    // Белла's 10:00 booking covers 10:00–11:00, so 10:30 overlaps it and only 11:00 is left to
    // her.
    EXPECT_EQ(times(OnlineBooking::slots(s.db, s.haircut, s.bella, BookingSalon::Day, BookingSalon::DayBefore)), "11:00");

    // The same phone written otherwise is the same client.
    OnlineBooking::book(s.db, s.request(QTime(13, 0), s.anna, "+7 (900) 555 66 77"), BookingSalon::DayBefore);
    // "+7 (900) 555 66 77" comes down to the same digits as the first booking's phone, so both
    // bookings share one client.
    EXPECT_EQ(s.count("select count(distinct kod_sclient) from ZPLAN where prim = 'Онлайн-запись'"), 1);

    OnlineBooking::cancel(s.db, booked.cancelToken, BookingSalon::DayBefore);
    EXPECT_EQ(s.count("select count(*) from ZPLAN where zakaznomer = 44"), 0);
    EXPECT_EQ(SqlQuery::scalar(s.db, "select count(*) from ONLINEBOOKING where kod_zplan = :k and CancelledAt is not null",
                               {{"k", kod}})
                  .toLongLong(), 1);
    EXPECT_EQ(times(OnlineBooking::slots(s.db, s.haircut, s.bella, BookingSalon::Day, BookingSalon::DayBefore)),
              "10:00 10:30 11:00");
    // A token that has already been used is refused, so cancelling twice throws rather than
    // passing silently.
    EXPECT_THROW(OnlineBooking::cancel(s.db, booked.cancelToken, BookingSalon::DayBefore), DomainError);
}

TEST(OnlineBookingBook, AClientIsFoundByEitherOfTheirPhones)
{
    BookingSalon s;
    // The stored second phone has dashes and a leading 8, and the request's "+7…" form must still
    // match it; the first phone is emptied so that only CLIENTTEL2 can match.
    SqlQuery::run(s.db, "update SCLIENT set CLIENTTEL = '', CLIENTTEL2 = '8-900-444-55-66' where kod = :c", {{"c", s.client}});
    const qint64 clients = s.count("select count(*) from SCLIENT");
    OnlineBooking::book(s.db, s.request(QTime(12, 30), s.anna, "+79004445566"), BookingSalon::DayBefore);
    EXPECT_EQ(s.count("select count(*) from SCLIENT"), clients);
    EXPECT_EQ(s.count("select kod_sclient from ZPLAN where zakaznomer = 44"), s.client);
}

TEST(OnlineBookingCancel, AVisitBegunOrTakenInWorkStays)
{
    BookingSalon s;
    const QString token = OnlineBooking::book(s.db, s.request(QTime(12, 30), s.anna), BookingSalon::DayBefore).cancelToken;
    // Cancelling at the very start of the visit (12:30 on Day) is refused, and so is cancelling
    // once the order's zakaztype is 1; an unknown token and an empty one are refused as well. The
    // counts below show that the booking survives all four attempts.
    EXPECT_THROW(OnlineBooking::cancel(s.db, token, QDateTime(BookingSalon::Day, QTime(12, 30))), DomainError);
    SqlQuery::run(s.db, "update ZPLAN set zakaztype = 1 where prim = 'Онлайн-запись'");
    EXPECT_THROW(OnlineBooking::cancel(s.db, token, BookingSalon::DayBefore), DomainError);
    EXPECT_THROW(OnlineBooking::cancel(s.db, QString(32, 'a'), BookingSalon::DayBefore), DomainError);
    EXPECT_THROW(OnlineBooking::cancel(s.db, "", BookingSalon::DayBefore), DomainError);
    EXPECT_EQ(s.count("select count(*) from ZPLAN where prim = 'Онлайн-запись'"), 1);
    EXPECT_EQ(s.count("select count(*) from ONLINEBOOKING where CancelledAt is null"), 1);
}

TEST(OnlineBookingBook, BadInputIsRefusedWithNothingWritten)
{
    BookingSalon s;
    using R = OnlineBooking::Request;
    struct Case {
        const char *what;
        std::function<void(R &)> spoil;
        bool taken = false;   // SlotTaken rather than bad input
    };
    // Each case spoils a fresh request for 10:00 that would succeed untouched (Белла is free).
    // "after closing" fails because 13:30 plus an hour passes 14:00. "the master busy" overlaps
    // Анна's 10:30–11:30. At 12:00 Анна is booked and Белла's shift has ended, so the time is
    // taken rather than invalid.
    const Case cases[] = {
        {"no service", [](R &r) { r.service = 0; }},
        {"a service not offered", [&](R &r) { r.service = s.manicure; }},
        {"an unknown service", [](R &r) { r.service = 999; }},
        {"a master not offered", [&](R &r) { r.master = s.vera; }},
        {"an unknown master", [](R &r) { r.master = 999; }},
        {"no name", [](R &r) { r.name = "   "; }},
        {"a name too long", [](R &r) { r.name = QString(151, u'я'); }},
        {"no phone", [](R &r) { r.phone.clear(); }},
        {"a short phone", [](R &r) { r.phone = "555-66-77"; }},
        {"a phone with letters", [](R &r) { r.phone = "8 900 555 66 77 or mail"; }},
        {"a phone too long", [](R &r) { r.phone = QString(31, u'1'); }},
        {"an address too long", [](R &r) { r.address = QString(65, u'1'); }},
        {"no date", [](R &r) { r.date = {}; }},
        {"no time", [](R &r) { r.time = {}; }},
        {"a past day", [](R &r) { r.date = BookingSalon::Day.addDays(-2); }},
        {"beyond the days ahead", [](R &r) { r.date = BookingSalon::Day.addDays(60); }},
        {"off the grid", [](R &r) { r.time = QTime(10, 10); }},
        {"after closing", [](R &r) { r.time = QTime(13, 30); }},
        {"after the master's shift", [&](R &r) { r.master = s.bella; r.time = QTime(11, 30); }},
        {"a day no one works", [](R &r) { r.date = BookingSalon::Day.addDays(1); }},
        {"the master busy", [&](R &r) { r.master = s.anna; r.time = QTime(11, 0); }, true},
        {"every master busy", [](R &r) { r.time = QTime(12, 0); }, true},
    };
    const QList<qint64> before = s.footprint();
    for (const Case &c : cases) {
        R r = s.request(QTime(10, 0));
        c.spoil(r);
        // C++ takes the first handler that matches, so SlotTaken and LimitReached are tried before
        // DomainError; taken marks the two cases where SlotTaken is the right answer.
        try {
            OnlineBooking::book(s.db, r, BookingSalon::DayBefore);
            ADD_FAILURE() << c.what << ": booked";
        } catch (const OnlineBooking::SlotTaken &e) {
            EXPECT_TRUE(c.taken) << c.what << ": " << e.what();
        } catch (const OnlineBooking::LimitReached &e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        } catch (const DomainError &e) {
            EXPECT_FALSE(c.taken) << c.what << ": " << e.what();
            EXPECT_FALSE(e.message().isEmpty());
        }
        // Checked after every case, so a refusal that writes even one row or counter is caught at
        // the case that wrote it.
        EXPECT_EQ(s.footprint(), before) << c.what;
    }
    // Notice: booked at 9:00 of the day, 10:30 is too soon.
    EXPECT_THROW(OnlineBooking::book(s.db, s.request(QTime(10, 0)), QDateTime(BookingSalon::Day, QTime(9, 0))), DomainError);
    EXPECT_EQ(s.footprint(), before);
}

TEST(OnlineBookingBook, DailyLimitsPerAddressAndPerPhone)
{
    BookingSalon s;
    OnlineBookingSettings limits = OnlineBooking::settings(s.db);
    // A phone may book twice and an address three times; every request from the fixture comes from
    // the same address.
    limits.bookingsPerPhone = 2;
    limits.bookingsPerAddress = 3;
    OnlineBookingSettingsStore::write(s.db, limits);
    const QDateTime now = BookingSalon::DayBefore;

    OnlineBooking::book(s.db, s.request(QTime(10, 0)), now);
    OnlineBooking::book(s.db, s.request(QTime(11, 0)), now);
    const QList<qint64> before = s.footprint();
    // The third booking for this phone is refused for the limit even though 12:30 is free with
    // Анна, and it leaves nothing behind.
    EXPECT_THROW(OnlineBooking::book(s.db, s.request(QTime(12, 30)), now), OnlineBooking::LimitReached);
    EXPECT_EQ(s.footprint(), before);
    // Another phone from the same address: the third of the address goes, the fourth not.
    OnlineBooking::book(s.db, s.request(QTime(12, 30), 0, "8 900 000 00 01"), now);
    // The address has already made three bookings (two with the first phone, one with this one),
    // so this fourth is refused even though the phone is new.
    EXPECT_THROW(OnlineBooking::book(s.db, s.request(QTime(13, 0), 0, "8 900 000 00 02"), now), OnlineBooking::LimitReached);
    // The next day counts afresh: the time is what stands in the way then.
    EXPECT_THROW(OnlineBooking::book(s.db, s.request(QTime(13, 0)), now.addSecs(13 * 3600)), OnlineBooking::SlotTaken);
}

// Two visitors ask for the same time at the same moment, each through a
// connection of its own: one gets it, the other is told it was taken.
TEST(OnlineBookingBook, TwoVisitorsAtOnceGetOneBookingAndOneRefusal)
{
    BookingSalon s;
    // Each thread opens its own connection on this path, so the two bookings contend through the
    // database and not through one shared connection.
    const QString location = s.t.path();
    // Each an hour: Белла's 10:00 and 11:00, Анна's 12:30 fill the day.
    const QList<QTime> contested = {QTime(10, 0), QTime(11, 0), QTime(12, 30)};
    // Both threads wait here before every round, so the two book calls for the same time are made
    // together, three times over.
    std::barrier together(2);
    std::atomic<int> taken{0};
    std::atomic<int> booked{0};
    std::mutex failuresLock;
    QStringList failures;

    auto visitor = [&](int seat) {
        try {
            Database db(location);
            for (const QTime &time : contested) {
                // Before noon the contested hour is Белла's (10:00, 11:00); after it, Анна's
                // 12:30. With these three booked, no free hour is left in the day.
                const qint64 master = time < QTime(12, 0) ? s.bella : s.anna;
                OnlineBooking::Request r = s.request(time, master, QStringLiteral("8 900 000 00 0%1").arg(seat));
                // Each seat has its own phone and address, so the per-address limit cannot refuse
                // either visitor; the per-phone limit is raised further down.
                r.address = QStringLiteral("192.0.2.%1").arg(seat);
                together.arrive_and_wait();
                try {
                    OnlineBooking::book(db, r, BookingSalon::DayBefore);
                    ++booked;
                } catch (const OnlineBooking::SlotTaken &) {
                    ++taken;
                }
            }
        } catch (const std::exception &e) {
            const std::lock_guard lock(failuresLock);
            failures << QString::fromStdString(e.what());
        }
    };
    OnlineBookingSettings limits = OnlineBooking::settings(s.db);
    // Each phone makes up to three attempts here; setting the limit to 10 keeps LimitReached out
    // of the count.
    limits.bookingsPerPhone = 10;
    OnlineBookingSettingsStore::write(s.db, limits);
    std::thread first(visitor, 1);
    std::thread second(visitor, 2);
    first.join();
    second.join();

    ASSERT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(booked.load(), contested.size());
    EXPECT_EQ(taken.load(), contested.size());
    EXPECT_EQ(s.count("select count(*) from ZPLAN where prim = 'Онлайн-запись'"), contested.size());
    // Equal counts mean no order number was handed out twice, even with two connections booking at
    // once.
    EXPECT_EQ(s.count("select count(distinct zakaznomer) from ZPLAN"), s.count("select count(*) from ZPLAN"));
    EXPECT_TRUE(OnlineBooking::slots(s.db, s.haircut, 0, BookingSalon::Day, BookingSalon::DayBefore).isEmpty());
}

// The appointment book asks every few seconds whether anyone else wrote: a
// booking the page made on its own connection moves the mark the book's
// connection reads; on a file, the book's own writes leave it.
TEST(OnlineBookingBook, ABookingOnAnotherConnectionMovesTheOutsideWriteMark)
{
    BookingSalon s;
    const qint64 first = Engine::outsideWriteMark(s.db);
    // Only on a file does the mark ignore the connection's own writes, so that half of the check
    // is made only there.
    if (!Engine::onServer(s.db)) {
        s.order(s.bella, QTime(11, 0), QTime(11, 30), OrderState::Booked);
        EXPECT_EQ(Engine::outsideWriteMark(s.db), first);
    }
    const qint64 before = Engine::outsideWriteMark(s.db);
    {
        // A second connection on the same location stands in for the booking page; it is closed
        // before the mark is read again.
        Database page(s.t.path());
        OnlineBooking::book(page, s.request(QTime(12, 30)), BookingSalon::DayBefore);
    }
    EXPECT_NE(Engine::outsideWriteMark(s.db), before);
}

// One phone books two masters at the same moment (two tabs of the page):
// both visits land, for one client made once.
TEST(OnlineBookingBook, OnePhoneAtTwoMastersAtOnceMakesOneClient)
{
    BookingSalon s;
    // With Вера online, each round sets two masters side by side, so the two tabs never compete
    // for one slot.
    SqlQuery::run(s.db, "update SWORK set ONLINE = 1 where ID = :v", {{"v", s.vera}});
    const QString location = s.t.path();
    struct Round {
        QTime vera;
        qint64 BookingSalon::*other;
        QTime otherTime;
    };
    // Each round pairs a free hour of Вера's with one that is free for the other master: Белла at
    // 10:00 and 11:00 (her shift ends at 12:00), and Анна at 12:30.
    const Round rounds[] = {{QTime(10, 0), &BookingSalon::bella, QTime(10, 0)},
                            {QTime(11, 0), &BookingSalon::bella, QTime(11, 0)},
                            {QTime(12, 0), &BookingSalon::anna, QTime(12, 30)}};
    const qint64 clients = s.count("select count(*) from SCLIENT");
    std::barrier together(2);
    std::mutex failuresLock;
    QStringList failures;
    auto tab = [&](int seat) {
        try {
            Database db(location);
            for (int r = 0; r < int(std::size(rounds)); ++r) {
                const Round &round = rounds[r];
                OnlineBooking::Request request = seat == 0 ? s.request(round.vera, s.vera) : s.request(round.otherTime, s.*round.other);
                // Both tabs use the same phone within a round and a new phone each round, so each
                // round must create exactly one client for its two bookings.
                request.phone = QStringLiteral("8 900 777 00 0%1").arg(r);
                together.arrive_and_wait();
                OnlineBooking::book(db, request, BookingSalon::DayBefore);
            }
        } catch (const std::exception &e) {
            const std::lock_guard lock(failuresLock);
            failures << QString::fromStdString(e.what());
        }
    };
    std::thread first(tab, 0);
    std::thread second(tab, 1);
    first.join();
    second.join();
    ASSERT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(s.count("select count(*) from ZPLAN where prim = 'Онлайн-запись'"), 2 * qint64(std::size(rounds)));
    // Three rounds give six online orders but only three new clients: within a round, the
    // simultaneous bookings do not make two clients for one phone.
    EXPECT_EQ(s.count("select count(*) from SCLIENT"), clients + qint64(std::size(rounds)));
}
