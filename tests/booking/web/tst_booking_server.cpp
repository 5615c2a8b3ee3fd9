#include "booking/web/booking_server.h"
#include "core/directories/online_booking_settings.h"

#include "booking_http.h"
#include "booking_salon.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

// The booking service as a visitor meets it: answers over HTTP on the
// loopback, read back from the database.
class TestBookingServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonListsServicesMastersAndTheFreeTimesOfADay();
    void bookingAndCancellingOverJson();
    void aTakenTimeIsRefusedWithConflict();
    void aPhoneOverItsBookingsADayIsTurnedAway();
    void badRequestsAreRefusedAndWriteNothing_data();
    void badRequestsAreRefusedAndWriteNothing();
    void aBodyFarOverTheLimitIsCutOffAsItArrives();
    void aConnectionThatNeverFinishesItsRequestIsClosed();
    void anAddressOverItsRequestsAMinuteWaits();
    void theFormBooksAndCancelsOnlyWithItsToken();
    void aTimeTakenWhileTheFormWasFilledIsToldOnTheForm();
    void namesAreEscapedAndEveryPageCarriesItsPolicy();
};

namespace {

QString booking(qint64 service, qint64 master, const QString &time, const QString &name = QStringLiteral("Ольга"),
                const QString &phone = QStringLiteral("+7 (900) 123-45-67"))
{
    return QString::fromUtf8(R"({"service": %1, "master": %2, "date": "2026-03-02", "time": "%3", "name": "%4", "phone": "%5"})")
        .arg(service)
        .arg(master)
        .arg(time, name, phone);
}

// Each free start of a one-hour service in a day 9:00 to 20:00 in
// quarter-hours, with the master busy from `busyFrom` for an hour.
QJsonArray freeStarts(const QTime &busyFrom)
{
    QJsonArray slots;
    for (QTime start(9, 0); start <= QTime(19, 0); start = start.addSecs(900)) {
        const bool overlaps = start < busyFrom.addSecs(3600) && busyFrom < start.addSecs(3600);
        if (!overlaps)
            slots.append(start.toString(QStringLiteral("HH:mm")));
    }
    return slots;
}

// The hidden form token of a page.
QByteArray formTokenOf(const QByteArray &page)
{
    return QRegularExpression(QString::fromUtf8(R"re(name="form" value="([^"]+)")re")).match(QString::fromUtf8(page)).captured(1).toLatin1();
}

// A form's body as a browser sends it: a space is '+', a '+' is %2B.
QByteArray formBody(const QList<std::pair<QString, QString>> &fields)
{
    QByteArrayList pairs;
    for (const auto &[name, value] : fields)
        pairs << name.toLatin1() + '=' + QUrl::toPercentEncoding(value).replace("%20", "+");
    return pairs.join('&');
}

} // namespace

void TestBookingServer::jsonListsServicesMastersAndTheFreeTimesOfADay()
{
    BookingSalon s;
    HttpVisitor visitor(s.port);

    const HttpAnswer services = visitor.get(QStringLiteral("/api/services"));
    QCOMPARE(services.status, 200);
    QCOMPARE(services.header("Content-Type"), QByteArray("application/json"));
    // 1500.50 roubles: a price with kopecks stays a number, not a text.
    QCOMPARE(services.json(), (QJsonObject{{"services", QJsonArray{QJsonObject{
                                  {"kod", s.haircut}, {"name", "Стрижка"}, {"minutes", 60}, {"price", 1500.5}}}}}));

    const HttpAnswer masters = visitor.get(QStringLiteral("/api/masters?service=%1").arg(s.haircut));
    QCOMPARE(masters.status, 200);
    QCOMPARE(masters.json(), (QJsonObject{{"masters", QJsonArray{QJsonObject{{"kod", s.anna}, {"name", "Анна"}},
                                                                 QJsonObject{{"kod", s.bella}, {"name", "Белла"}}}}}));

    // Анна is booked from 10:00 to 11:00 through the page itself.
    QCOMPARE(visitor.post(QStringLiteral("/api/bookings"), booking(s.haircut, s.anna, "10:00").toUtf8()).status, 201);
    const HttpAnswer slots = visitor.get(QStringLiteral("/api/slots?service=%1&master=%2&date=2026-03-02").arg(s.haircut).arg(s.anna));
    QCOMPARE(slots.status, 200);
    QCOMPARE(slots.json(), (QJsonObject{{"date", "2026-03-02"}, {"slots", freeStarts(QTime(10, 0))}}));
    // Any master: Белла is free all day.
    const HttpAnswer any = visitor.get(QStringLiteral("/api/slots?service=%1&master=0&date=2026-03-02").arg(s.haircut));
    QCOMPARE(any.json().value("slots").toArray(), freeStarts(QTime(21, 0)));
}

void TestBookingServer::bookingAndCancellingOverJson()
{
    BookingSalon s;
    HttpVisitor visitor(s.port);
    const HttpAnswer booked = visitor.post(QStringLiteral("/api/bookings"), booking(s.haircut, s.anna, "11:00").toUtf8());
    QCOMPARE(booked.status, 201);
    const qint64 number = booked.json().value("number").toInteger();
    QCOMPARE(number, s.count("select zakaznomer from ZPLAN"));
    QCOMPARE(s.count("select ZAKAZTYPE from ZPLAN"), 0);
    const QUrl cancel(booked.json().value("cancel").toString());
    QCOMPARE(cancel.toString(QUrl::RemoveQuery), QStringLiteral("http://127.0.0.1:%1/cancel").arg(s.port));
    const QString token = QUrlQuery(cancel).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    QVERIFY(token.size() >= 22);
    // Only its hash is kept.
    QCOMPARE(SqlQuery::scalar(s.db, "select count(*) from ONLINEBOOKING where TokenHash = :t", {{"t", token}}).toLongLong(), 0);

    const QByteArray cancelBody = QJsonDocument(QJsonObject{{"token", token}}).toJson();
    const HttpAnswer cancelled = visitor.post(QStringLiteral("/api/bookings/cancel"), cancelBody);
    QCOMPARE(cancelled.status, 200);
    QCOMPARE(cancelled.json(), (QJsonObject{{"cancelled", true}}));
    // The time is free again, and the same link cannot cancel twice.
    QVERIFY(visitor.get(QStringLiteral("/api/slots?service=%1&master=%2&date=2026-03-02").arg(s.haircut).arg(s.anna))
                .json().value("slots").toArray().contains("11:00"));
    const QList<qint64> before = s.written();
    const HttpAnswer again = visitor.post(QStringLiteral("/api/bookings/cancel"), cancelBody);
    QCOMPARE(again.status, 400);
    QVERIFY(!again.json().value("error").toString().isEmpty());
    QCOMPARE(s.written(), before);
}

void TestBookingServer::aTakenTimeIsRefusedWithConflict()
{
    BookingSalon s;
    HttpVisitor visitor(s.port);
    QCOMPARE(visitor.post(QStringLiteral("/api/bookings"), booking(s.haircut, s.anna, "12:00").toUtf8()).status, 201);
    const QList<qint64> before = s.written();
    // Half an hour into Анна's visit, by another client.
    const HttpAnswer taken = visitor.post(QStringLiteral("/api/bookings"),
                                          booking(s.haircut, s.anna, "12:30", "Ирина", "89001112233").toUtf8());
    QCOMPARE(taken.status, 409);
    QVERIFY(!taken.json().value("error").toString().isEmpty());
    QCOMPARE(s.written(), before);
    // Nothing of the first client is told to the second.
    QVERIFY(!taken.body.contains("Ольга"));
    QVERIFY(!taken.body.contains("4567"));
}

void TestBookingServer::aPhoneOverItsBookingsADayIsTurnedAway()
{
    BookingSalon s;
    OnlineBookingSettings settings = OnlineBookingSettingsStore::read(s.db);
    settings.bookingsPerPhone = 1;
    OnlineBookingSettingsStore::write(s.db, settings);
    HttpVisitor visitor(s.port);
    QCOMPARE(visitor.post(QStringLiteral("/api/bookings"), booking(s.haircut, s.anna, "10:00").toUtf8()).status, 201);
    const QList<qint64> before = s.written();
    // The same phone written another way is the same phone.
    const HttpAnswer over = visitor.post(QStringLiteral("/api/bookings"),
                                         booking(s.haircut, s.bella, "15:00", "Ольга", "8 900 123 45 67").toUtf8());
    QCOMPARE(over.status, 429);
    QVERIFY(!over.json().value("error").toString().isEmpty());
    QCOMPARE(s.written(), before);
}

void TestBookingServer::badRequestsAreRefusedAndWriteNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("status");

    const QByteArray json = "application/json";
    // {S} is the haircut's key, {M} Анна's.
    const QString good = QString::fromUtf8(R"("service": {S}, "master": {M}, "date": "2026-03-02", "time": "15:00", "name": "Ольга", "phone": "89001234567")");
    auto without = [&](const char *field) {
        QString body = good;
        body.remove(QRegularExpression(QStringLiteral("\"%1\": [^,]+(, )?").arg(QString::fromLatin1(field))));
        return ('{' + body + '}').toUtf8();
    };
    auto with = [&](const char *field, const QString &value) {
        QString body = good;
        body.replace(QRegularExpression(QStringLiteral("\"%1\": [^,]+").arg(QString::fromLatin1(field))),
                     QStringLiteral("\"%1\": %2").arg(QString::fromLatin1(field), value));
        return ('{' + body + '}').toUtf8();
    };
    const QString book = QStringLiteral("/api/bookings");
    for (const char *field : {"service", "master", "date", "time", "name", "phone"})
        QTest::addRow("without %s", field) << book << json << without(field) << QDateTime() << 400;
    QTest::newRow("service as text") << book << json << with("service", "\"{S}\"") << QDateTime() << 400;
    QTest::newRow("negative master") << book << json << with("master", "-1") << QDateTime() << 400;
    QTest::newRow("fractional service") << book << json << with("service", "1.5") << QDateTime() << 400;
    QTest::newRow("service not offered") << book << json << with("service", "999999") << QDateTime() << 400;
    QTest::newRow("master not offered") << book << json << with("master", "999999") << QDateTime() << 400;
    QTest::newRow("long name") << book << json << with("name", '"' + QString(300, QChar(0x0410)) + '"') << QDateTime() << 400;
    QTest::newRow("long phone") << book << json << with("phone", '"' + QString(40, '9') + '"') << QDateTime() << 400;
    QTest::newRow("empty name") << book << json << with("name", "\"  \"") << QDateTime() << 400;
    QTest::newRow("no digits in phone") << book << json << with("phone", "\"позвоните\"") << QDateTime() << 400;
    QTest::newRow("30 February") << book << json << with("date", "\"2026-02-30\"") << QDateTime() << 400;
    QTest::newRow("day first") << book << json << with("date", "\"02.03.2026\"") << QDateTime() << 400;
    QTest::newRow("hour 25") << book << json << with("time", "\"25:00\"") << QDateTime() << 400;
    QTest::newRow("time with seconds") << book << json << with("time", "\"15:00:00\"") << QDateTime() << 400;
    QTest::newRow("off the grid") << book << json << with("time", "\"15:05\"") << QDateTime() << 400;
    QTest::newRow("before opening") << book << json << with("time", "\"07:00\"") << QDateTime() << 400;
    QTest::newRow("ends after closing") << book << json << with("time", "\"19:30\"") << QDateTime() << 400;
    // The clock moved: the visit is past, too soon, or too far ahead.
    QTest::newRow("past time") << book << json << with("time", "\"15:00\"") << QDateTime(BookingSalon::Day, QTime(16, 0)) << 400;
    QTest::newRow("within the notice") << book << json << with("time", "\"15:00\"") << QDateTime(BookingSalon::Day, QTime(14, 0)) << 400;
    QTest::newRow("beyond the days ahead") << book << json << with("time", "\"15:00\"")
                                          << QDateTime(BookingSalon::Day.addDays(-31), QTime(12, 0)) << 400;
    QTest::newRow("not JSON") << book << json << QByteArray("service=1&master=2") << QDateTime() << 400;
    QTest::newRow("JSON array") << book << json << QByteArray("[1, 2]") << QDateTime() << 400;
    QTest::newRow("plain text") << book << QByteArray("text/plain") << ('{' + good + '}').toUtf8() << QDateTime() << 415;
    QTest::newRow("a form") << book << QByteArray("application/x-www-form-urlencoded") << ('{' + good + '}').toUtf8()
                            << QDateTime() << 415;
    QTest::newRow("no type") << book << QByteArray() << ('{' + good + '}').toUtf8() << QDateTime() << 415;
    QTest::newRow("too big") << book << json << with("name", '"' + QString(9000, 'a') + '"') << QDateTime() << 413;
    const QString cancel = QStringLiteral("/api/bookings/cancel");
    QTest::newRow("wrong token") << cancel << json << QByteArray(R"({"token": "0123456789abcdef0123456789abcdef"})")
                                 << QDateTime() << 400;
    QTest::newRow("cancel without token") << cancel << json << QByteArray("{}") << QDateTime() << 400;
    QTest::newRow("cancel as text") << cancel << QByteArray("text/plain") << QByteArray(R"({"token": "x"})") << QDateTime() << 415;
    QTest::newRow("get to book") << book << QByteArray() << QByteArray() << QDateTime() << 405;
}

// Each refused with its status and a message, and with nothing written:
// no order, no client, no booking row, no log entry.
void TestBookingServer::badRequestsAreRefusedAndWriteNothing()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    QFETCH(QDateTime, now);
    QFETCH(int, status);
    BookingSalon s;
    HttpVisitor visitor(s.port);
    // A booking made before, which a wrong token must not cancel.
    QCOMPARE(visitor.post(QStringLiteral("/api/bookings"), booking(s.haircut, s.anna, "10:00").toUtf8()).status, 201);
    if (now.isValid())
        s.now = now;
    body.replace("{S}", QByteArray::number(s.haircut)).replace("{M}", QByteArray::number(s.anna));
    const QList<qint64> before = s.written();

    const HttpAnswer answer = HttpVisitor::wait(visitor.send(body.isEmpty() && type.isEmpty() ? "GET" : "POST", path, body, type));
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.header("Content-Type"), QByteArray("application/json"));
    QVERIFY2(!answer.json().value("error").toString().isEmpty(), answer.body.constData());
    QCOMPARE(s.written(), before);
}

// A megabyte posted is answered 413 long before it has all arrived, and
// the connection closed: the service never holds it.
void TestBookingServer::aBodyFarOverTheLimitIsCutOffAsItArrives()
{
    BookingSalon s;
    const QList<qint64> before = s.written();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, s.port);
    QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000));
    const QByteArray body(1 << 20, 'x');
    socket.write("POST /api/bookings HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QByteArray answer;
    QVERIFY(QTest::qWaitFor([&] {
        answer += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }, 10000));
    answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 413"), answer.left(200).constData());
    QVERIFY(answer.contains("\"error\""));
    QCOMPARE(s.written(), before);
}

// A request trickling in a header line at a time is cut off when its time
// is up; a visitor whose requests arrive whole is answered on the same terms.
void TestBookingServer::aConnectionThatNeverFinishesItsRequestIsClosed()
{
    BookingSalon s;
    s.server->setRequestTime(std::chrono::milliseconds(400));
    const quint16 port = s.server->open(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    HttpVisitor visitor(port);
    QCOMPARE(visitor.get(QStringLiteral("/api/services")).status, 200);

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000));
    socket.write("GET /api/services HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    for (int i = 0; i < 30 && socket.state() == QAbstractSocket::ConnectedState; ++i) {
        QTest::qWait(100);
        socket.write("X-Slow: 1\r\n");
    }
    QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
}

void TestBookingServer::anAddressOverItsRequestsAMinuteWaits()
{
    BookingSalon s;
    OnlineBookingSettings settings = OnlineBookingSettingsStore::read(s.db);
    settings.requestsPerMinute = 5;
    OnlineBookingSettingsStore::write(s.db, settings);
    HttpVisitor visitor(s.port);
    // Not told it stands behind a proxy, the service counts the address it
    // sees, whatever a visitor claims in X-Real-IP.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(visitor.get(QStringLiteral("/api/services"), {{"X-Real-IP", "198.51.100." + QByteArray::number(i)}}).status, 200);
    QCOMPARE(visitor.get(QStringLiteral("/api/services"), {{"X-Real-IP", "198.51.100.99"}}).status, 429);
    // Behind the salon's proxy, the visitor's address comes from it.
    s.server->setTrustProxy(true);
    const QList<std::pair<QByteArray, QByteArray>> first = {{"X-Real-IP", "203.0.113.7"}};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(visitor.get(QStringLiteral("/api/services"), first).status, 200);
    const HttpAnswer over = visitor.get(QStringLiteral("/api/services"), first);
    QCOMPARE(over.status, 429);
    QCOMPARE(over.header("Retry-After"), QByteArray("60"));
    QVERIFY(!over.json().value("error").toString().isEmpty());
    QCOMPARE(visitor.get(QStringLiteral("/"), first).status, 429);
    // Another address is served meanwhile; the first again the next minute.
    QCOMPARE(visitor.get(QStringLiteral("/api/services"), {{"X-Real-IP", "203.0.113.8"}}).status, 200);
    s.now = s.now.addSecs(60);
    QCOMPARE(visitor.get(QStringLiteral("/api/services"), first).status, 200);
}

void TestBookingServer::theFormBooksAndCancelsOnlyWithItsToken()
{
    BookingSalon s;
    HttpVisitor visitor(s.port);
    const HttpAnswer start = visitor.get(QStringLiteral("/"));
    QCOMPARE(start.status, 200);
    QCOMPARE(start.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
    const QString service = QStringLiteral("/?service=%1").arg(s.haircut);
    QVERIFY(start.body.contains(("href=\"" + service + "\"").toUtf8()));
    const HttpAnswer masters = visitor.get(service);
    QVERIFY(masters.body.contains("Любой мастер"));
    QVERIFY(masters.body.contains(QStringLiteral("href=\"/?service=%1&amp;master=%2\"").arg(s.haircut).arg(s.anna).toUtf8()));
    const HttpAnswer day = visitor.get(QStringLiteral("/?service=%1&master=%2&date=2026-03-02").arg(s.haircut).arg(s.anna));
    QCOMPARE(day.status, 200);
    QVERIFY(day.body.contains(">11:00</a>"));
    const HttpAnswer form = visitor.get(QStringLiteral("/?service=%1&master=%2&date=2026-03-02&time=11:00").arg(s.haircut).arg(s.anna));
    QCOMPARE(form.status, 200);
    const QByteArray token = formTokenOf(form.body);
    QVERIFY(!token.isEmpty());

    const QList<std::pair<QString, QString>> fields = {
        {"service", QString::number(s.haircut)}, {"master", "0"}, {"date", "2026-03-02"},
        {"time", "11:00"}, {"name", "Ольга Петрова"}, {"phone", "+7 900 123-45-67"}, {"consent", "1"}};
    const QByteArray formType = "application/x-www-form-urlencoded";
    const QList<qint64> before = s.written();
    // Posted from elsewhere: no token, a made-up one, one of yesterday.
    const qsizetype dot = token.indexOf('.');
    const QByteArray old = QByteArray::number(token.left(dot).toLongLong() - 86400) + token.mid(dot);
    for (const QByteArray &forged : {QByteArray(), QByteArray("1772359200.00ff"), old}) {
        QList<std::pair<QString, QString>> post = fields;
        if (!forged.isEmpty())
            post.append({"form", QString::fromLatin1(forged)});
        const HttpAnswer refused = visitor.post(QStringLiteral("/book"), formBody(post), formType);
        QVERIFY2(refused.status == 403, forged.constData());
        QCOMPARE(s.written(), before);
        // The visitor's typing is kept, with a fresh token to try again.
        QVERIFY(refused.body.contains("Ольга Петрова"));
        QVERIFY(!formTokenOf(refused.body).isEmpty());
    }
    QList<std::pair<QString, QString>> noConsent = fields;
    noConsent.removeLast();
    noConsent.append({"form", QString::fromLatin1(token)});
    QCOMPARE(visitor.post(QStringLiteral("/book"), formBody(noConsent), formType).status, 400);
    QCOMPARE(s.written(), before);

    QList<std::pair<QString, QString>> post = fields;
    post.append({"form", QString::fromLatin1(token)});
    const HttpAnswer booked = visitor.post(QStringLiteral("/book"), formBody(post), formType);
    QCOMPARE(booked.status, 200);
    QVERIFY(booked.body.contains("Вы записаны"));
    // Asked for «любой мастер», the visitor is told who will take the visit.
    QVERIFY(booked.body.contains(QStringLiteral("<span>Мастер</span> Анна").toUtf8()));
    QVERIFY(booked.body.contains(QStringLiteral("<strong>%1</strong>").arg(s.count("select zakaznomer from ZPLAN")).toUtf8()));
    QCOMPARE(s.count("select count(*) from SCLIENT where CLIENTFIO = 'Ольга Петрова'"), 1);

    QString link = QRegularExpression(QString::fromUtf8(R"re(<a href="(http://[^"]+/cancel\?token=[^"]+)")re"))
                       .match(QString::fromUtf8(booked.body))
                       .captured(1);
    link.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QVERIFY(!link.isEmpty());
    const QUrl cancelUrl(link);
    // Opening the link only asks; the confirm button cancels.
    const HttpAnswer ask = visitor.get(cancelUrl.path() + '?' + cancelUrl.query(QUrl::FullyEncoded));
    QCOMPARE(ask.status, 200);
    // The link's holder is shown what it cancels; a made-up link finds nothing.
    for (const QString &shown : {QStringLiteral("<span>Мастер</span> Анна"), QStringLiteral("<span>Услуга</span> Стрижка"),
                                 QStringLiteral("11:00")})
        QVERIFY2(ask.body.contains(shown.toUtf8()), qPrintable(shown));
    QCOMPARE(visitor.get(QStringLiteral("/cancel?token=") + QString(32, QLatin1Char('a'))).status, 404);
    QCOMPARE(s.count("select count(*) from ONLINEBOOKING where CancelledAt is not null"), 0);
    const QString cancelToken = QUrlQuery(cancelUrl).queryItemValue("token", QUrl::FullyDecoded);
    QCOMPARE(visitor.post(QStringLiteral("/cancel"), formBody({{"token", cancelToken}}), formType).status, 403);
    QCOMPARE(s.count("select count(*) from ONLINEBOOKING where CancelledAt is not null"), 0);
    const HttpAnswer cancelled = visitor.post(
        QStringLiteral("/cancel"), formBody({{"token", cancelToken}, {"form", QString::fromLatin1(formTokenOf(ask.body))}}), formType);
    QCOMPARE(cancelled.status, 200);
    QVERIFY(cancelled.body.contains("Запись отменена"));
    QCOMPARE(s.count("select count(*) from ONLINEBOOKING where CancelledAt is not null"), 1);
}

void TestBookingServer::aTimeTakenWhileTheFormWasFilledIsToldOnTheForm()
{
    BookingSalon s;
    HttpVisitor visitor(s.port);
    const HttpAnswer form = visitor.get(QStringLiteral("/?service=%1&master=%2&date=2026-03-02&time=11:00").arg(s.haircut).arg(s.anna));
    QCOMPARE(visitor.post(QStringLiteral("/api/bookings"),
                          booking(s.haircut, s.anna, "11:00", "Ирина", "89005556677").toUtf8()).status, 201);
    const QList<qint64> before = s.written();
    const HttpAnswer taken = visitor.post(
        QStringLiteral("/book"),
        formBody({{"form", QString::fromLatin1(formTokenOf(form.body))}, {"service", QString::number(s.haircut)},
                  {"master", QString::number(s.anna)}, {"date", "2026-03-02"}, {"time", "11:00"},
                  {"name", "Ольга"}, {"phone", "89001234567"}, {"consent", "1"}}),
        "application/x-www-form-urlencoded");
    QCOMPARE(taken.status, 409);
    QVERIFY(taken.body.contains("class=\"error\""));
    QVERIFY(!formTokenOf(taken.body).isEmpty());
    // The first client stays unseen.
    QVERIFY(!taken.body.contains("Ирина") && !taken.body.contains("5556677"));
    QCOMPARE(s.written(), before);
}

void TestBookingServer::namesAreEscapedAndEveryPageCarriesItsPolicy()
{
    BookingSalon s;
    SqlQuery::run(s.db, "update SSERVICE set SERVICENAME = :n where KOD = :k",
                  {{"n", "<script>alert(\"x\")</script> & 'Ко'"}, {"k", s.haircut}});
    // The salon's own title and text are shown as the salon typed them.
    OnlineBookingSettings settings = OnlineBookingSettingsStore::read(s.db);
    settings.title = QStringLiteral("<i>Салон</i> «Лада»");
    settings.intro = QStringLiteral("Звоните: <a href=x>+7 900</a>");
    OnlineBookingSettingsStore::write(s.db, settings);
    HttpVisitor visitor(s.port);
    const HttpAnswer start = visitor.get(QStringLiteral("/"));
    QVERIFY(start.body.contains("<title>&lt;i&gt;Салон&lt;/i&gt; «Лада»</title>"));
    QVERIFY(start.body.contains("Звоните: &lt;a href=x&gt;+7 900&lt;/a&gt;"));
    for (const QString &path : {QStringLiteral("/"), QStringLiteral("/?service=%1").arg(s.haircut),
                                QStringLiteral("/?service=%1&master=0&date=2026-03-02&time=12:00").arg(s.haircut)}) {
        const HttpAnswer page = visitor.get(path);
        QCOMPARE(page.status, 200);
        QVERIFY2(!page.body.contains("<script"), qPrintable(path));
        QVERIFY2(page.body.contains("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;Ко&#39;"), qPrintable(path));
        QVERIFY(page.header("Content-Security-Policy").contains("default-src 'self'"));
        QVERIFY(page.header("Content-Security-Policy").contains("script-src 'none'"));
        QCOMPARE(page.header("X-Content-Type-Options"), QByteArray("nosniff"));
        QCOMPARE(page.header("Referrer-Policy"), QByteArray("no-referrer"));
        // Nothing is loaded from anywhere but the salon's own server.
        QVERIFY(!page.body.contains("http://") && !page.body.contains("https://"));
    }
    const HttpAnswer css = visitor.get(QStringLiteral("/style.css"));
    QCOMPARE(css.status, 200);
    QVERIFY(css.header("Content-Type").startsWith("text/css"));
}

QTEST_GUILESS_MAIN(TestBookingServer)
#include "tst_booking_server.moc"
