#include "booking/web/booking_server.h"
#include "core/db/audit_log.h"
#include "core/db/database.h"

#include "booking_http.h"
#include "booking_salon.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

// Two booking services on one salon, each with its own connection in its
// own thread (two computers serving the page, or one service and a second
// started by mistake): visitors sending the same time to both at the same
// moment get one 201 and one 409, and the book holds one visit.
class BookingServiceThread : public QThread
{
public:
    BookingServiceThread(const QString &location, const QDateTime &now) : m_location(location), m_now(now) {}
    ~BookingServiceThread() override
    {
        quit();
        wait();
    }

    quint16 startAndWait()
    {
        start();
        m_ready.acquire();
        return m_port;
    }

protected:
    void run() override
    {
        Database db(m_location);
        AuditLog::setUser(db, AuditLog::onlineBookingUser());
        BookingServer server(db);
        server.setClock([this] { return m_now; });
        m_port = server.open(QHostAddress::LocalHost, 0);
        m_ready.release();
        exec();
    }

private:
    QString m_location;
    QDateTime m_now;
    QSemaphore m_ready;
    quint16 m_port = 0;
};

class TestBookingRace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoVisitorsAskingForOneTimeGetOneBooking();
};

void TestBookingRace::twoVisitorsAskingForOneTimeGetOneBooking()
{
    BookingSalon s;
    BookingServiceThread first(s.t.path(), s.now);
    BookingServiceThread second(s.t.path(), s.now);
    HttpVisitor one(first.startAndWait());
    HttpVisitor two(second.startAndWait());
    constexpr int Rounds = 6;
    for (int round = 0; round < Rounds; ++round) {
        const QString time = QTime(9, 0).addSecs(round * 3600).toString(QStringLiteral("HH:mm"));
        // Each visitor with a phone of their own: a phone may book only a few times a day.
        auto body = [&](const char *name, int seat) {
            const QString phone = QStringLiteral("890010000%1%2").arg(round).arg(seat);
            return QString::fromUtf8(R"({"service": %1, "master": %2, "date": "2026-03-02", "time": "%3", "name": "%4", "phone": "%5"})")
                .arg(s.haircut)
                .arg(s.anna)
                .arg(time, QString::fromUtf8(name), phone)
                .toUtf8();
        };
        QNetworkReply *a = one.send("POST", QStringLiteral("/api/bookings"), body("Ольга", 1), "application/json");
        QNetworkReply *b = two.send("POST", QStringLiteral("/api/bookings"), body("Ирина", 2), "application/json");
        const HttpAnswer first = HttpVisitor::wait(a);
        const HttpAnswer second = HttpVisitor::wait(b);
        QList<int> statuses = {first.status, second.status};
        std::sort(statuses.begin(), statuses.end());
        QVERIFY2(statuses == (QList<int>{201, 409}), qPrintable(QString::number(round) + first.body + second.body));
    }
    QCOMPARE(s.count("select count(*) from ZPLAN"), Rounds);
    QCOMPARE(s.count("select count(distinct zakaznomer) from ZPLAN"), Rounds);
    QCOMPARE(s.count("select count(*) from ONLINEBOOKING"), Rounds);
}

QTEST_GUILESS_MAIN(TestBookingRace)
#include "tst_booking_race.moc"
