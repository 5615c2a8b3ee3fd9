/*
 * Exercises the reminder window for one fixed day's bookings against a database that init rebuilds
 * for every test: two clients, each booked for one hour with a different master on shift. Tests
 * open the window through open(), which points it at that day. They then act through real mouse
 * clicks on the told column, the window's command panel or its public slots. They check the grid,
 * the REMINDER table and the fixture's prompt messages. Sending is checked against FakeGateway, a
 * small HTTP server on loopback, against a closed port and against a server that never answers.
 */
#include "core/db/sql_query.h"
#include "core/directories/organisation_details.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "orders/order_book.h"
#include "orders/ui/reminder_window.h"
#include "support/salon_rows.h"
#include "support/window_fixture.h"
#include "support/xlsx_cells.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Every booking, reminder text and exported title in these tests falls on this date.
const QDate Day(2026, 3, 2);

// An SMS gateway on loopback: it keeps each request's path and answers them
// in turn with the statuses it was given, then with 200.
class FakeGateway : public QObject
{
public:
    // Listens on a free loopback port and gives each new connection a readyRead handler, so a
    // request that arrives over several reads is still gathered in answer().
    explicit FakeGateway(QList<int> statuses) : m_statuses(std::move(statuses))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }
    // The {phone} and {text} placeholders are left for the window to fill; the port is the one the
    // server got when it began to listen.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/send?to={phone}&msg={text}").arg(m_server.serverPort()); }

    QStringList requests;   // the decoded target of each, "/send?to=...&msg=..."

private:
    // Buffers bytes per socket until the blank line that ends the headers, then answers once. With
    // statuses {200, 500} the first request gets 200 "OK id=1" and the second gets 500 "balance is
    // empty". The third, with the list now empty, gets 200 "OK id=3", because the id is the count
    // of requests so far.
    void answer(QTcpSocket *socket)
    {
        m_pending[socket] += socket->readAll();
        const QByteArray &request = m_pending[socket];
        if (!request.contains("\r\n\r\n"))
            return;
        // The target is the second space-separated token of the request line; value(1) gives an
        // empty target rather than going out of range on a malformed line.
        const QByteArray target = request.split(' ').value(1);
        requests << QUrl::fromPercentEncoding(target);
        const int status = m_statuses.isEmpty() ? 200 : m_statuses.takeFirst();
        const QByteArray body = status == 200 ? "OK id=" + QByteArray::number(requests.size()) : QByteArray("balance is empty");
        socket->write("HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error")
                      + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closing after each answer matches the Connection: close header, and dropping the buffer
        // keeps finished sockets out of the hash.
        socket->disconnectFromHost();
        m_pending.remove(socket);
    }

    QTcpServer m_server;
    QList<int> m_statuses;
    // Partial request bytes per connection, kept until a full header block has arrived.
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace

class TestReminderWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    qint64 m_olga = 0;    // 10:00 with Анна
    qint64 m_vera = 0;    // 9:00 with Белла

    Database &db() { return m_f->db(); }

    // Books a one-hour visit on Day with a single 1500-rouble service line and returns the new
    // order's key; the end is start plus 3600 seconds, matching the line's length.
    qint64 book(qint64 client, const QString &name, qint64 master, const QTime &start, const QString &service)
    {
        OrderDraft d;
        d.kod_sclient = client;
        d.clientName = name;
        d.kod_swork = master;
        d.date = Day;
        d.start = start;
        d.end = start.addSecs(3600);
        OrderServiceLine line;
        line.zakazname = service;
        line.zakaztime = 3600;
        line.price = SalonRows::rub("1500");
        d.services = {line};
        return OrderBook::book(db(), d).kod;
    }

    // An empty gateway string opens the window with sending turned off. The window opens on
    // tomorrow, so setDay is followed by refresh to load Day's bookings into the grid.
    std::unique_ptr<TfmNapominaniya> open(const QString &gateway, QSize size = {1366, 768})
    {
        auto window = m_f->open<TfmNapominaniya>(size, m_f->dm(), QStringLiteral("Ирина Администратор"), gateway);
        window->setDay(Day);
        window->refresh();
        return window;
    }

    // Clicks the centre of the told cell in column 5 through the viewport, so the view's own mouse
    // handling toggles the tick rather than a direct model edit.
    static void clickTold(TfmNapominaniya *window, int row)
    {
        FlatListView *grid = window->grid();
        const QModelIndex cell = grid->model()->index(row, 5);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }

    // Yields the name recorded against the order's reminder, or an empty string when no ticked
    // reminder exists, since a missing row gives a null scalar.
    QString told(qint64 order)
    {
        return SqlQuery::scalar(db(), "select ToldBy from REMINDER where kod_zplan = :k and ToldAt is not null",
                                {{"k", order}})
            .toString();
    }

private Q_SLOTS:
    // Builds the same day for every test: the organisation name and phone that end each reminder
    // text, two masters on shift, and two clients. Their phones are stored in two different
    // formats, which the sending test expects reduced to digits.
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        OrganisationDetails::save(db(), {{"NAME", QStringLiteral("Салон «Роза»")}, {"TEL", QStringLiteral("+7 495 123-45-67")}});
        const qint64 anna = SalonRows::employee(db(), "Анна Смирнова");
        const qint64 bella = SalonRows::employee(db(), "Белла Орлова");
        SalonRows::shift(db(), anna, Day);
        SalonRows::shift(db(), bella, Day);
        const qint64 olga = SalonRows::client(db(), "Петрова Ольга", 1);
        const qint64 vera = SalonRows::client(db(), "Сидорова Вера", 2);
        SqlQuery::run(db(), "update SCLIENT set CLIENTTEL = '+7 (900) 111-22-33' where kod = :c", {{"c", olga}});
        SqlQuery::run(db(), "update SCLIENT set CLIENTTEL = '8 916 000-11-22' where kod = :c", {{"c", vera}});
        m_olga = book(olga, QStringLiteral("Петрова Ольга"), anna, QTime(10, 0), QStringLiteral("Стрижка женская"));
        m_vera = book(vera, QStringLiteral("Сидорова Вера"), bella, QTime(9, 0), QStringLiteral("Маникюр с покрытием"));
    }

    // Dropping the fixture between tests gives each one a fresh database and prompt log.
    void cleanup() { m_f.reset(); }

    void opensOnTomorrowAndListsTheDaysBookings()
    {
        auto window = m_f->open<TfmNapominaniya>(QSize(1366, 768), m_f->dm(), QStringLiteral("Ирина"), QString());
        // Before setDay the window shows the day after today.
        QCOMPARE(window->day(), QDate::currentDate().addDays(1));
        window->setDay(Day);
        window->refresh();
        QAbstractItemModel *model = window->grid()->model();
        // Rows go by start time, so the 9:00 booking comes first although it was booked second.
        QCOMPARE(model->rowCount(), 2);
        // Columns 0 to 4 are time, client, phone as stored, master and service; column 5 is the
        // told tick and column 6 the gateway answer.
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("09:00"));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Сидорова Вера"));
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("8 916 000-11-22"));
        QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("Анна Смирнова"));
        QCOMPARE(model->index(1, 4).data().toString(), QStringLiteral("Стрижка женская"));
        // Making a row current fills the reminder text from that booking's date, time, master and
        // service and from the saved organisation details.
        window->grid()->setCurrentRow(1);
        QCOMPARE(window->findChild<QPlainTextEdit *>("reminderText")->toPlainText(),
                 QStringLiteral("Здравствуйте! Напоминаем о записи 02.03.2026 в 10:00 к мастеру Анна Смирнова: Стрижка женская. "
                                "Салон «Роза». Если планы изменились, позвоните нам, пожалуйста: +7 495 123-45-67."));
    }

    void aClickOnToldTicksAndClearsIt()
    {
        auto window = open(QString());
        // Row 1 is the 10:00 booking; ticking it records the user name passed to the window and
        // leaves the other order untold.
        clickTold(window.get(), 1);
        QCOMPARE(told(m_olga), QStringLiteral("Ирина Администратор"));
        QCOMPARE(window->grid()->model()->index(1, 5).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(told(m_vera), QString());
        window->grid()->setCurrentRow(1);
        // The told command on the current row clears the tick again, and neither action reports
        // anything through the prompt.
        window->commands()->run("told");
        QCOMPARE(told(m_olga), QString());
        QCOMPARE(window->grid()->model()->index(1, 5).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(m_f->prompt().messages.isEmpty());
    }

    void withoutAGatewaySendingIsOffAndSaysWhy()
    {
        auto window = open(QString());
        // With no gateway the send button is off and the note names the settings section to fill
        // in; a direct send() call starts nothing and writes no REMINDER row.
        QVERIFY(!window->commands()->button("send")->isEnabled());
        QVERIFY(window->findChild<QLabel *>("sendNote")->text().contains(QStringLiteral("[Reminders]")));
        window->send();
        QVERIFY(!window->isSending());
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from REMINDER").toInt(), 0);
    }

    // Two ticked bookings go out one request each; the gateway takes the
    // first and refuses the second, and both answers are kept. Sending again
    // goes only to the one not yet sent.
    void sendsTheTickedOnesAndKeepsEachAnswer()
    {
        // The gateway refuses only the second request; every later request gets 200.
        FakeGateway gateway({200, 500});
        auto window = open(gateway.url());
        QVERIFY(window->commands()->button("send")->isEnabled());
        // Both rows are ticked, since sending goes only to ticked bookings.
        clickTold(window.get(), 0);
        clickTold(window.get(), 1);
        QSignalSpy finished(window.get(), &TfmNapominaniya::sendingFinished);
        // The progress bar shows while requests are in flight, and sendingFinished ends the wait,
        // which is capped at ten seconds.
        window->commands()->run("send");
        QVERIFY(window->findChild<QProgressBar *>("progress")->isVisible());
        QVERIFY(finished.wait(10000));
        QCOMPARE(gateway.requests.size(), 2);
        // Requests follow grid order and carry the phone as digits only, with the reminder text
        // after msg.
        QVERIFY2(gateway.requests[0].startsWith(QStringLiteral("/send?to=89160001122&msg=Здравствуйте! Напоминаем о записи "
                                                               "02.03.2026 в 09:00 к мастеру Белла Орлова")),
                 qPrintable(gateway.requests[0]));
        QVERIFY(gateway.requests[1].startsWith(QStringLiteral("/send?to=79001112233&msg=")));
        // Joins SentAt, or '-' when it is null, with the stored answer, so a refused request reads
        // as "- " followed by status and body.
        const auto answer = [&](qint64 order) {
            return SqlQuery::scalar(db(), "select coalesce(SentAt, '-') || ' ' || Answer from REMINDER where kod_zplan = :k",
                                    {{"k", order}})
                .toString();
        };
        // The 200 answer sets SentAt and stores "200: OK id=1"; the refused one keeps SentAt null.
        QVERIFY2(answer(m_vera).endsWith(QStringLiteral(" 200: OK id=1")), qPrintable(answer(m_vera)));
        QCOMPARE(answer(m_olga), QStringLiteral("- 500: balance is empty"));
        QCOMPARE(m_f->prompt().messages.last(), QStringLiteral("Отправлено SMS: 1, не отправлено: 1 (ответ шлюза — в списке)."));
        QVERIFY(!window->findChild<QProgressBar *>("progress")->isVisible());
        // Column 6 of the refused row shows the stored gateway answer.
        QCOMPARE(window->grid()->model()->index(1, 6).data().toString(), QStringLiteral("500: balance is empty"));
        saveShot(window.get(), "reminders_sent");

        // A second send goes only to the order without SentAt; the gateway, out of set statuses,
        // answers 200 with id 3, its third request.
        window->commands()->run("send");
        QVERIFY(finished.wait(10000));
        QCOMPARE(gateway.requests.size(), 3);
        QVERIFY(gateway.requests[2].startsWith(QStringLiteral("/send?to=79001112233&msg=")));
        QVERIFY(answer(m_olga).endsWith(QStringLiteral(" 200: OK id=3")));
        // A third send finds nothing unsent: no request is made and the prompt says so.
        window->send();
        QVERIFY(!window->isSending());
        QCOMPARE(gateway.requests.size(), 3);
        QCOMPARE(m_f->prompt().messages.last(), QStringLiteral("Всем отмеченным записям SMS уже отправлено."));
    }

    void aGatewayThatDoesNotAnswerIsRecorded()
    {
        // Listening and then closing yields a loopback port where the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();   // nothing listens there any more
        auto window = open(QStringLiteral("http://127.0.0.1:%1/?to={phone}&text={text}").arg(port));
        clickTold(window.get(), 0);
        QSignalSpy finished(window.get(), &TfmNapominaniya::sendingFinished);
        window->send();
        QVERIFY(finished.wait(10000));
        const QString answer = SqlQuery::scalar(db(), "select Answer from REMINDER where kod_zplan = :k", {{"k", m_vera}}).toString();
        // A failed connection is stored with a "no answer" prefix and leaves SentAt null.
        QVERIFY2(answer.startsWith(QStringLiteral("нет ответа: ")), qPrintable(answer));
        QVERIFY(SqlQuery::scalar(db(), "select SentAt from REMINDER where kod_zplan = :k", {{"k", m_vera}}).isNull());
    }

    // Closing the tab while the gateway is still thinking drops what is on
    // its way: nothing is recorded and nothing reaches the closed window.
    void closingWhileSendingRecordsNothing()
    {
        QTcpServer silent;   // takes the connection and never answers
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        auto window = open(QStringLiteral("http://127.0.0.1:%1/?to={phone}&text={text}").arg(silent.serverPort()));
        clickTold(window.get(), 0);
        clickTold(window.get(), 1);
        window->send();
        QVERIFY(window->isSending());
        // Waits until the request has reached the silent server, so the window is destroyed while
        // a request is still outstanding.
        QTRY_VERIFY(silent.hasPendingConnections());
        window.reset();
        // A short run of the event loop lets any late signal from the dropped request be delivered
        // before the check.
        QTest::qWait(50);
        // Ticking alone leaves Answer empty, so any non-empty Answer here would have come from the
        // cancelled send.
        QVERIFY(SqlQuery::scalar(db(), "select count(*) from REMINDER where Answer <> ''").toInt() == 0);
    }

    void exportsTheListAsASpreadsheet()
    {
        auto window = open(QString());
        clickTold(window.get(), 0);
        // Printing writes one workbook whose name starts with Напоминания into the fixture's print
        // folder.
        window->commands()->button("print")->click();
        const QStringList files = m_f->printed("Напоминания*.xlsx");
        QCOMPARE(files.size(), 1);
        const XlsxCells sheet(files.first());
        QCOMPARE(sheet.text("B1"), QStringLiteral("Салон «Роза»"));
        QCOMPARE(sheet.text("B2"), QStringLiteral("Напоминания о записи на 02.03.2026"));
        // Data starts on row 5 in grid order, in columns B to H; H holds да for a ticked booking
        // and stays empty otherwise.
        QCOMPARE(sheet.text("B5"), QStringLiteral("09:00"));
        QCOMPARE(sheet.text("C5"), QStringLiteral("Сидорова Вера"));
        QCOMPARE(sheet.text("D5"), QStringLiteral("8 916 000-11-22"));
        QCOMPARE(sheet.text("E5"), QStringLiteral("Белла Орлова"));
        QCOMPARE(sheet.text("F5"), QStringLiteral("Маникюр с покрытием"));
        QVERIFY(sheet.text("G5").startsWith(QStringLiteral("Здравствуйте! Напоминаем о записи 02.03.2026 в 09:00")));
        QCOMPARE(sheet.text("H5"), QStringLiteral("да"));
        QCOMPARE(sheet.text("C6"), QStringLiteral("Петрова Ольга"));
        QCOMPARE(sheet.text("H6"), QString());
    }

    void shots()
    {
        // Each size is shot twice: with a gateway set and a ticked row, and with no gateway so the
        // send note shows. Nothing is sent, so the gateway address is never called.
        for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
            auto window = open(QStringLiteral("http://127.0.0.1:9/?to={phone}&text={text}"), size);
            clickTold(window.get(), 0);
            saveShot(window.get(), QStringLiteral("reminders_%1x%2").arg(size.width()).arg(size.height()));
            auto off = open(QString(), size);
            saveShot(off.get(), QStringLiteral("reminders_no_gateway_%1x%2").arg(size.width()).arg(size.height()));
        }
    }
};

QTEST_MAIN(TestReminderWindow)
#include "tst_reminder_window.moc"
