#include "booking_http.h"

#include "support/test_database.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The program tavrenix-booking as the salon starts it: it names the port it
// took and serves the page; what it cannot start with, it says in one line.
class TestBookingProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void servesTheSalonOnTheLoopback();
    void refusesToStart_data();
    void refusesToStart();
};

void TestBookingProgram::servesTheSalonOnTheLoopback()
{
    TestDatabase t;
    QProcess service;
    service.start(QStringLiteral(TAVRENIX_BOOKING), {"--db", t.path(), "--listen", "127.0.0.1:0"});
    QVERIFY(service.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return service.canReadLine() || service.state() == QProcess::NotRunning; }, 20000));
    const QString first = QString::fromUtf8(service.readLine());
    const QRegularExpressionMatch port = QRegularExpression(QStringLiteral("^Онлайн-запись: http://127\\.0\\.0\\.1:(\\d+)/")).match(first);
    QVERIFY2(port.hasMatch(), qPrintable(first + service.readAllStandardError()));
    HttpVisitor visitor(quint16(port.captured(1).toUInt()));
    const HttpAnswer services = visitor.get(QStringLiteral("/api/services"));
    QCOMPARE(services.status, 200);
    QVERIFY(services.json().value("services").isArray());
    service.kill();
    service.waitForFinished();
}

void TestBookingProgram::refusesToStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << QStringList{"--db", "/nonexistent/Tavrenix.db"} << "Не найден файл";
    QTest::newRow("listen without a port") << QStringList{"--listen", "localhost"} << "Неверный адрес --listen";
    QTest::newRow("port out of range") << QStringList{"--listen", "127.0.0.1:70000"} << "Неверный адрес --listen";
    QTest::newRow("password in the address") << QStringList{"--db", "postgres://salon:secret@127.0.0.1/salon"} << "~/.pgpass";
    QTest::newRow("stray argument") << QStringList{"--db", "x.db", "extra"} << "Лишний аргумент";
}

void TestBookingProgram::refusesToStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QProcess service;
    service.start(QStringLiteral(TAVRENIX_BOOKING), arguments);
    QVERIFY(service.waitForFinished(20000));
    QCOMPARE(service.exitCode(), 1);
    const QString error = QString::fromUtf8(service.readAllStandardError());
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(error.count('\n'), 1);
}

QTEST_GUILESS_MAIN(TestBookingProgram)
#include "tst_booking_program.moc"
