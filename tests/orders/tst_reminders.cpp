/*
 * Tests the reminder list for a day's bookings: which orders appear, and with what phone, services
 * and message text. It also checks how the told tick and a gateway's answer are stored in
 * REMINDER, how the SMS gateway address is built from a pattern, and that removing an order takes
 * its reminder along. ReminderSalon books four orders on OrderSalon::Day, and only the two
 * pre-booked ones that are not cancelled reach dbReminders.
 */
#include "core/db/sql_query.h"
#include "core/directories/organisation_details.h"
#include "orders/order_book.h"
#include "orders/reminders.h"

#include "order_fixture.h"
#include "support/refusal.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The salon's next day: Анна's 10:00 haircut and colouring for Петрова
// Ольга, Белла's 9:00 for a client with only a second phone, an order
// already in work and a booking cancelled on the page, neither reminded of.
struct ReminderSalon : OrderSalon {
    // Keys of the four orders the constructor books, so tests can find their rows.
    qint64 morning = 0;
    qint64 tenOClock = 0;
    qint64 started = 0;
    qint64 cancelled = 0;

    // The organisation's name and phone feed the message text. tenOClock carries two services, and
    // morning is for a client whose first phone is blank. started keeps the draft's own state
    // rather than Booked, and cancelled has an ONLINEBOOKING row with CancelledAt set.
    ReminderSalon()
    {
        OrganisationDetails::save(db, {{"NAME", QStringLiteral("Салон «Роза»")}, {"TEL", QStringLiteral("+7 495 123-45-67")}});
        OrderDraft d = draft();
        d.zakaztype = OrderState::Booked;
        OrderServiceLine colour = haircut();
        colour.zakazname = QStringLiteral("Окрашивание");
        d.services = {haircut(), colour};
        tenOClock = OrderBook::book(db, d).kod;

        const qint64 second = SalonRows::client(db, "Сидорова Вера", 8);
        SqlQuery::run(db, "update SCLIENT set CLIENTTEL = '', CLIENTTEL2 = '8 (916) 000-11-22' where kod = :c", {{"c", second}});
        OrderDraft early = draft(QTime(9, 0), QTime(10, 0));
        early.zakaztype = OrderState::Booked;
        early.kod_sclient = second;
        early.clientName = QStringLiteral("Сидорова Вера");
        early.kod_swork = bella;
        morning = OrderBook::book(db, early).kod;

        OrderDraft inWork = draft(QTime(12, 0), QTime(13, 0));
        started = OrderBook::book(db, inWork).kod;

        OrderDraft web = draft(QTime(15, 0), QTime(16, 0));
        web.zakaztype = OrderState::Booked;
        cancelled = OrderBook::book(db, web).kod;
        SqlQuery::run(db, "insert into ONLINEBOOKING (kod_zplan, BookedAt, Address, Phone, TokenHash, CancelledAt)"
                          " values (:k, '2026-03-01 10:00:00', '127.0.0.1', '9001', 'x', '2026-03-01 11:00:00')",
                      {{"k", cancelled}});
    }

    // Flattens REMINDER, ordered by kod, into lines of pipe-separated columns, so a test can
    // compare the whole table at once; null columns print empty.
    QString reminderRows() const
    {
        SqlQuery q(db, "select kod_zplan, ToldAt, ToldBy, SentAt, Answer from REMINDER order by kod");
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString());
        return rows.join(QLatin1Char('\n'));
    }
};

} // namespace

TEST(Reminders, TheDaysBookingsInTimeOrderWithPhoneServicesAndText)
{
    ReminderSalon s;
    // Rows come in start-time order, so Белла's 9:00 order is first although it was booked after
    // the 10:00 one.
    const Dataset rows = Reminders::dbReminders(s.db, OrderSalon::Day);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.integer(0, u"kod"), s.morning);
    EXPECT_EQ(rows.text(0, u"CLIENTFIO"), "Сидорова Вера");
    EXPECT_EQ(rows.text(0, u"phone"), "8 (916) 000-11-22") << "the second phone when there is no first";
    EXPECT_EQ(rows.text(0, u"WORKNAME"), "Белла");
    EXPECT_EQ(rows.integer(1, u"kod"), s.tenOClock);
    // The fixture client's first phone, used as it is.
    EXPECT_EQ(rows.text(1, u"phone"), "+7 900 1");
    EXPECT_EQ(rows.text(1, u"services"), "Стрижка, Окрашивание");
    EXPECT_EQ(rows.moment(1, u"zakaztimebegin"), QDateTime(OrderSalon::Day, QTime(10, 0)));
    EXPECT_EQ(rows.text(1, u"text"),
              "Здравствуйте! Напоминаем о записи 02.03.2026 в 10:00 к мастеру Анна: Стрижка, Окрашивание. "
              "Салон «Роза». Если планы изменились, позвоните нам, пожалуйста: +7 495 123-45-67.");
    EXPECT_FALSE(rows.yesNo(1, u"told"));
    // No bookings the next day, so no rows.
    EXPECT_EQ(Reminders::dbReminders(s.db, OrderSalon::Day.addDays(1)).rowCount(), 0);
}

TEST(Reminders, TextWithoutServicesSalonOrPhone)
{
    // With empty fields the services list, the salon sentence and the phone are left out, and the
    // closing line asks the client to let the salon know instead of calling.
    EXPECT_EQ(Reminders::text({QDate(2026, 12, 14), QTime(9, 5), QStringLiteral("Мария"), {}, {}, {}}),
              "Здравствуйте! Напоминаем о записи 14.12.2026 в 09:05 к мастеру Мария. "
              "Если планы изменились, сообщите нам, пожалуйста.");
}

TEST(Reminders, TickRecordsWhoAndWhenClearingKeepsTheRow)
{
    ReminderSalon s;
    const QDateTime at(QDate(2026, 3, 1), QTime(18, 30));
    // Ticking stores who ticked and when, and leaves SentAt and Answer empty.
    Reminders::setTold(s.db, s.tenOClock, true, QStringLiteral("Анна Петрова"), at);
    EXPECT_EQ(s.reminderRows(), QStringLiteral("%1|2026-03-01 18:30:00|Анна Петрова||").arg(s.tenOClock));
    EXPECT_TRUE(Reminders::dbReminders(s.db, OrderSalon::Day).yesNo(1, u"told"));
    // Clearing empties ToldAt and ToldBy but keeps the row, so the table still has one row
    // afterwards.
    Reminders::setTold(s.db, s.tenOClock, false, QStringLiteral("Анна Петрова"), at.addSecs(60));
    EXPECT_EQ(s.reminderRows(), QStringLiteral("%1||||").arg(s.tenOClock));
    EXPECT_FALSE(Reminders::dbReminders(s.db, OrderSalon::Day).yesNo(1, u"told"));

    // An unknown order key is refused for both calls, and neither writes a row.
    EXPECT_EQ(refusal([&] { Reminders::setTold(s.db, 999999, true, QStringLiteral("Анна"), at); }),
              "Заказ не найден: возможно, его уже удалили на другом рабочем месте.");
    EXPECT_EQ(refusal([&] { Reminders::recordAnswer(s.db, 999999, at, 200, QStringLiteral("OK")); }),
              "Заказ не найден: возможно, его уже удалили на другом рабочем месте.");
    EXPECT_EQ(s.count("select count(*) from REMINDER"), 1);
}

TEST(Reminders, OnlyAnAnswerOfTheSuccessKindCountsAsSent)
{
    struct Case {
        int status;
        QString body;
        bool sent;
        QString answer;
    };
    // The answer is the status, then ": " and the body with whitespace collapsed. A status alone
    // stands when there is no body, and status 0 becomes a no-answer note. Only 200 and 202 count
    // as sent. A 300-character body is cut so the stored text is 5 + 244 + 1 ellipsis = 250
    // characters.
    const Case cases[] = {
        {200, QStringLiteral("OK id=1"), true, QStringLiteral("200: OK id=1")},
        {202, QString(), true, QStringLiteral("202")},
        {500, QStringLiteral("  gateway\n  busy  "), false, QStringLiteral("500: gateway busy")},
        {0, QStringLiteral("Connection refused"), false, QStringLiteral("нет ответа: Connection refused")},
        {200, QString(300, QLatin1Char('x')), true, QStringLiteral("200: ") + QString(244, QLatin1Char('x')) + QChar(0x2026)},
    };
    for (const Case &c : cases) {
        ReminderSalon s;
        const QDateTime at(QDate(2026, 3, 1), QTime(19, 0));
        Reminders::recordAnswer(s.db, s.morning, at, c.status, c.body);
        const Dataset rows = Reminders::dbReminders(s.db, OrderSalon::Day);
        EXPECT_EQ(rows.yesNo(0, u"sent"), c.sent) << c.status;
        EXPECT_EQ(rows.text(0, u"Answer"), c.answer) << c.status;
        EXPECT_EQ(rows.text(0, u"Answer").size() <= 250, true);
    }
}

TEST(Reminders, GatewayAddressCarriesPhoneAndTextPercentEncoded)
{
    struct Case {
        const char *pattern;
        QString phone;
        QString text;
        const char *expected;
    };
    // {phone} and {text} are replaced by their percent-encoded values. A {phone} inside the text
    // stays encoded rather than being replaced again, and spaces around the pattern are trimmed.
    const Case cases[] = {
        {"https://sms.example/send?to={phone}&msg={text}", QStringLiteral("79001234567"), QStringLiteral("Ждём вас, 10:00!"),
         "https://sms.example/send?to=79001234567&msg=%D0%96%D0%B4%D1%91%D0%BC%20%D0%B2%D0%B0%D1%81%2C%2010%3A00%21"},
        {"http://127.0.0.1:9000/{phone}/{text}", QStringLiteral("7900"), QStringLiteral("a&b=c {phone}"),
         "http://127.0.0.1:9000/7900/a%26b%3Dc%20%7Bphone%7D"},
        {"  http://gw/?p={phone}  ", QStringLiteral("1"), QString(), "http://gw/?p=1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Reminders::gatewayAddress(QString::fromUtf8(c.pattern), c.phone, c.text), QString::fromUtf8(c.expected))
            << c.pattern;
    // Only the digits of the phone are kept, and text without digits gives an empty string.
    EXPECT_EQ(Reminders::gatewayPhone(QStringLiteral("+7 (900) 123-45-67")), "79001234567");
    EXPECT_EQ(Reminders::gatewayPhone(QStringLiteral("нет")), QString());
}

TEST(Reminders, ADeletedOrderTakesItsReminderAlong)
{
    ReminderSalon s;
    Reminders::setTold(s.db, s.morning, true, QStringLiteral("Анна"), QDateTime(QDate(2026, 3, 1), QTime(18, 0)));
    Reminders::setTold(s.db, s.tenOClock, true, QStringLiteral("Анна"), QDateTime(QDate(2026, 3, 1), QTime(18, 0)));
    // Removing the order deletes its REMINDER row, and the other order's row stays.
    OrderBook::remove(s.db, s.morning);
    EXPECT_EQ(s.count("select count(*) from REMINDER"), 1);
    EXPECT_EQ(SqlQuery::scalar(s.db, "select kod_zplan from REMINDER").toLongLong(), s.tenOClock);
}
