/*
 * Tests start-up behaviour. It covers where AppSettings finds its settings file and how it
 * resolves paths from it, and that DatabaseSetup::create refuses bad input and existing files. It
 * also covers how UpdateCheck fetches an answer over HTTP within time and size limits and marks a
 * finished check, and that every file and folder the program makes in a home folder is owner-only.
 * Two loopback servers answer the HTTP requests: OneAnswerServer replies once with a fixed body
 * and keeps the request, and DripServer keeps sending data. Both are QObjects of the test thread,
 * so they answer only while its Qt event loop runs.
 */
#include "core/app_settings.h"
#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/reports/document_sink.h"
#include "core/reports/ooxml_package.h"
#include "core/ui/window_memory.h"
#include "core/update_check.h"
#include "support/gtest_qt.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QSettings>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Creates the parent folders first, so a path several levels below a fresh temporary directory can
// be written.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A one-request HTTP server on the loopback that answers with a fixed body
// and remembers what it was sent.
class OneAnswerServer
{
public:
    // Listens on a loopback port chosen by the system, which url() then reports.
    explicit OneAnswerServer(QByteArray body) : m_body(std::move(body))
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            // Data can arrive in pieces, so it accumulates in request. The reply is sent only once
            // the blank line ending the headers has arrived; a request body is not waited for. The
            // reply states its Content-Length and Connection: close, and the socket then
            // disconnects.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request += socket->readAll();
                if (!request.contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
                              + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
        });
    }
    // The path is appended directly after the port, so it should be empty or start with '/'.
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // Everything the client sent, public so tests can inspect it.
    QByteArray request;

private:
    QTcpServer m_server;
    QByteArray m_body;
};

// A server that answers with headers and then sends `chunk` every 50 ms
// until the client goes: a slow drip or an endless body.
class DripServer
{
public:
    explicit DripServer(QByteArray chunk) : m_chunk(std::move(chunk))
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            // Sends the status line and headers once the header end is seen. There is no
            // Content-Length, so the body has no announced end.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                if (socket->readAll().contains("\r\n\r\n"))
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n");
            });
            // The timer is a child of the socket, so it goes away with the connection. It starts
            // when the connection arrives, so chunks may be written even before the headers.
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [this, socket] { socket->write(m_chunk); });
            timer->start(50);
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_chunk;
};

} // namespace

TEST(Settings, BesideTheProgramComesFirstThenTheUsersFolder)
{
    QTemporaryDir program;
    QFile::remove(AppSettings::userFilePath());
    // With no file beside the program and none at userFilePath, the result is an empty path. The
    // file at userFilePath is removed both here and at the end.
    EXPECT_EQ(AppSettings::locate(program.path()), "");

    // With only the user's file present, locate returns it, and the database file name is appended
    // to the folder written into it.
    AppSettings::write(AppSettings::userFilePath(), "/srv/salon");
    EXPECT_EQ(AppSettings::locate(program.path()), AppSettings::userFilePath());
    EXPECT_EQ(AppSettings(AppSettings::userFilePath()).databasePath(), "/srv/salon/Tavrenix.db");

    // A settings file beside the program takes precedence over the user's file.
    writeFile(QDir(program.path()).filePath("Tavrenix.ini"), "[BD]\nPathBD=data\n[Update]\nUrl=http://example.test\n");
    const QString beside = AppSettings::locate(program.path());
    EXPECT_EQ(beside, QDir(program.path()).filePath("Tavrenix.ini"));
    const AppSettings settings(beside);
    // A relative folder is taken from the settings file's folder: a portable install moves whole.
    EXPECT_EQ(settings.databasePath(), QDir(program.path()).filePath("data/Tavrenix.db"));
    EXPECT_EQ(settings.updateUrl(), "http://example.test");
    // The update marker lives beside the settings file in use.
    EXPECT_EQ(settings.updateMarkerPath(), QDir(program.path()).filePath("chkupd"));
    QFile::remove(AppSettings::userFilePath());
}

// The reminders' SMS gateway: none unless given; quoted or not, an address
// whose query holds commas comes back whole.
TEST(Settings, RemindersGatewayAddress)
{
    struct Case {
        const char *ini;
        const char *url;
    };
    // With no Reminders section the address is empty. The quoted and unquoted forms must give the
    // same address with its commas kept, and surrounding spaces are trimmed.
    const Case cases[] = {
        {"[BD]\nPathBD=data\n", ""},
        {"[Reminders]\nUrl=\"https://sms.example/send?to={phone}&text={text}&from=Roza,Salon\"\n",
         "https://sms.example/send?to={phone}&text={text}&from=Roza,Salon"},
        {"[Reminders]\nUrl=https://sms.example/send?to={phone}&text={text}&from=Roza,Salon\n",
         "https://sms.example/send?to={phone}&text={text}&from=Roza,Salon"},
        {"[Reminders]\nUrl=  http://127.0.0.1:9000/{phone}/{text}  \n", "http://127.0.0.1:9000/{phone}/{text}"},
    };
    for (const Case &c : cases) {
        // Each case gets its own directory, so one case's file never affects the next.
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("Tavrenix.ini");
        writeFile(path, c.ini);
        EXPECT_EQ(AppSettings(path).remindersUrl(), QString::fromUtf8(c.url)) << c.ini;
    }
}

TEST(DatabaseSetup, RefusesToOverwriteAndLeavesNoHalfMadeFile)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("salon/Tavrenix.db");
    // A name made only of spaces is refused and leaves no file, not even a partial one. An empty
    // password is accepted, and a second create on the existing file throws.
    EXPECT_THROW(DatabaseSetup::create(path, "  ", "x"), DomainError);
    EXPECT_FALSE(QFileInfo::exists(path));
    DatabaseSetup::create(path, "Администратор", "");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_THROW(DatabaseSetup::create(path, "Администратор", ""), DomainError);
}

TEST(UpdateCheck, DownloadStringPostsAnEmptyFormAndReturnsTheBody)
{
    OneAnswerServer server("update");
    // The query string reaches the request line unchanged. The method is POST with an empty
    // url-encoded form, and the flag set to false asks for plain HTTP; setting it to true asks for
    // https, as the failure test shows.
    EXPECT_EQ(UpdateCheck::DownloadString(server.url("/system/tavrenix/update/?pc_id=abc&lang=ru"), false), "update");
    EXPECT_TRUE(server.request.startsWith("POST /system/tavrenix/update/?pc_id=abc&lang=ru HTTP/1.1"));
    EXPECT_TRUE(server.request.toLower().contains("content-type: application/x-www-form-urlencoded"));
    EXPECT_TRUE(server.request.toLower().contains("content-length: 0"));
}

TEST(UpdateCheck, EveryFailureIsTheEmptyAnswer)
{
    // Listening and then closing leaves a loopback port where nobody listens, so the connection is
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_EQ(UpdateCheck::DownloadString(QStringLiteral("http://127.0.0.1:%1/").arg(port), false), "");
    // An address that cannot be parsed gives an empty answer, not an exception.
    EXPECT_EQ(UpdateCheck::DownloadString("не адрес ::", false), "");
    // https asked of a plain server: the handshake fails, the answer is empty.
    OneAnswerServer plain("update");
    EXPECT_EQ(UpdateCheck::DownloadString(plain.url("/"), true), "");
}

// A server that never finishes its answer, or sends a flood, holds the
// start no longer than the read time and the memory no more than the limit.
TEST(UpdateCheck, ASlowOrLongAnswerIsCutOff)
{
    // The slow server sends one byte every 50 ms, so within 600 ms of reading the answer never
    // ends, and the result is nullopt rather than a partial body. The flood server sends 64 KiB
    // chunks, far past the 4096-byte limit long before its 60-second read time, so the size limit
    // alone ends that request.
    const UpdateCheck::Limits limits{.connectMs = 5000, .readMs = 600, .maxBytes = 4096};
    DripServer slow("u");
    EXPECT_EQ(UpdateCheck::request(slow.url(), false, limits), std::nullopt);
    DripServer flood(QByteArray(64 * 1024, 'x'));
    EXPECT_EQ(UpdateCheck::request(flood.url(), false, {.connectMs = 5000, .readMs = 60000, .maxBytes = 4096}), std::nullopt);
    OneAnswerServer fair("update");
    EXPECT_EQ(UpdateCheck::request(fair.url("/"), false, limits), std::optional<QString>("update"));
}

TEST(DatabaseSetup, TheSalonsFilesAreItsOwnersOnly)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("salon/Tavrenix.db");
    DatabaseSetup::create(path, "Администратор", "");
    // These are the read and write bits for group and others. The folder check also forbids
    // execute for others, so others cannot enter the folder.
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    EXPECT_EQ(QFileInfo(path).permissions() & others, 0);
    EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).permissions() & (others | QFileDevice::ExeOther), 0);
    {
        // Writing makes the database create its write-ahead log file, which must also be
        // owner-only. Closing the block closes the database before the folder is listed.
        Database db(path);
        SqlQuery::run(db, "insert into SKARTA (KARTANAME) values ('Золотая')");
        EXPECT_EQ(QFileInfo(path + "-wal").permissions() & others, 0);
    }
    // Nothing but the database is left in its folder.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"Tavrenix.db"});

    const QString ini = QDir(dir.path()).filePath("config/Tavrenix.ini");
    AppSettings::write(ini, QFileInfo(path).absolutePath());
    EXPECT_EQ(QFileInfo(ini).permissions() & others, 0);
}

TEST(UpdateCheck, RunsUntilTheServiceHasAnsweredOnce)
{
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath("Tavrenix.ini");
    const QString marker = QDir(dir.path()).filePath("chkupd");
    int opened = 0;
    // Counts how often the update page would open, and reports success each time.
    auto open = [&](const QUrl &) { return ++opened > 0; };
    int asked = 0;
    // A request function that counts its calls and always fails, as with no network.
    auto offline = [&](const QString &) { ++asked; return std::optional<QString>(); };

    // No update service configured: nothing is asked and nothing is written.
    writeFile(ini, "[BD]\nPathBD=.\n");
    // The settings name no update address, so the result is false.
    EXPECT_FALSE(UpdateCheck::runOnce(AppSettings(ini), open, offline));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(QFileInfo::exists(marker));

    // No answer (offline, time-out): the next start asks again.
    OneAnswerServer server("update");
    writeFile(ini, ("[BD]\nPathBD=.\n[Update]\nUrl=" + server.url("")).toUtf8() + "\n");
    // A failed request is made once, returns false and writes no marker, so the next start asks
    // again.
    EXPECT_FALSE(UpdateCheck::runOnce(AppSettings(ini), open, offline));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFileInfo::exists(marker));

    // An answer: the page opens and the marker is written.
    auto plain = [](const QString &url) { return UpdateCheck::request(url, false); };
    EXPECT_TRUE(UpdateCheck::runOnce(AppSettings(ini), open, plain));
    EXPECT_EQ(opened, 1);
    // The request path is built onto the configured address with a pc_id value and lang=ru.
    EXPECT_TRUE(server.request.contains("/system/tavrenix/update/?pc_id="));
    EXPECT_TRUE(server.request.contains("&lang=ru HTTP/1.1"));
    EXPECT_TRUE(QFileInfo::exists(marker));

    // With the marker present nothing is asked, whatever is configured.
    EXPECT_FALSE(UpdateCheck::runOnce(AppSettings(ini), open, offline));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(opened, 1);
}

TEST(UpdateCheck, AnyOtherAnswerStillCountsAsTheCheck)
{
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath("Tavrenix.ini");
    writeFile(ini, "[BD]\nPathBD=.\n[Update]\nUrl=http://updates.test\n");
    bool opened = false;
    // An empty answer still writes the marker, but runOnce returns false and the page does not
    // open.
    EXPECT_FALSE(UpdateCheck::runOnce(AppSettings(ini), [&](const QUrl &) { return opened = true; },
                                      [](const QString &) { return std::optional<QString>(""); }));
    EXPECT_FALSE(opened);
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath("chkupd")));
}

// On a computer others use too, nothing the program makes in its user's
// home is theirs to read: the settings, what it remembers of the windows,
// the update marker, the salon and the printed documents are 0600, and every
// folder it makes 0700 — each level of a path it makes, not only the last.
TEST(PrivateFiles, AFreshHomeHoldsOnlyTheOwnersFilesAndFolders)
{
    QTemporaryDir dir;
    const QString home = QDir(dir.path()).filePath("home");
    ASSERT_TRUE(QDir().mkdir(home));
    // HOME and the XDG variables are saved and replaced, so every path the program builds lands in
    // the fresh home. They are restored before the checks below, so a failed assertion cannot
    // leave the process pointing at the temporary folder.
    const char *const variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    QList<QByteArray> kept;
    for (const char *name : variables)
        kept << qgetenv(name);
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");

    const QString ini = AppSettings::userFilePath();
    AppSettings::write(ini, AppSettings::userDataFolder());
    DatabaseSetup::create(QDir(AppSettings::userDataFolder()).filePath(DatabaseSetup::fileName()), "Администратор", "1");
    // Points window memory at a file beside the settings, stores one value there, then switches it
    // away with an empty path.
    WindowMemory::useFileBeside(ini);
    WindowMemory::setValue(nullptr, "width", 800);
    WindowMemory::useFileBeside({});
    // An update address makes runOnce send its request and write the marker. The empty answer
    // keeps the page from opening.
    QSettings(ini, QSettings::IniFormat).setValue("Update/Url", "http://updates.test");
    UpdateCheck::runOnce(AppSettings(ini), [](const QUrl &) { return false; },
                         [](const QString &) { return std::optional<QString>(""); });
    OoxmlPackage document;
    document.setPart("[Content_Types].xml", "<Types/>");
    // Saving a minimal package through SavingDocumentSink creates the Documents folder and the
    // saved document.
    SavingDocumentSink().show(document, "Заказ.xlsx");

    // A null value from qgetenv means the variable was absent, so it is unset again rather than
    // set to empty.
    for (int i = 0; i < int(std::size(variables)); ++i) {
        if (kept[i].isNull())
            qunsetenv(variables[i]);
        else
            qputenv(variables[i], kept[i]);
    }

    QStringList made, open;
    QDirIterator entries(home, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        struct stat info {};
        // Uses lstat rather than stat, so a link is judged by itself and not by its target.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
        const QString relative = QDir(home).relativeFilePath(path);
        made << relative;
        // Folders must be exactly 0700 and everything else exactly 0600. Any other mode is
        // recorded in octal next to the path.
        const mode_t wanted = S_ISDIR(info.st_mode) ? 0700 : 0600;
        if ((info.st_mode & 07777) != wanted)
            open << QStringLiteral("%1 %2").arg(relative).arg(info.st_mode & 07777, 0, 8);
    }
    // These paths must exist, which shows the walk really covered the files the program made.
    for (const char *expected : {".config/Tavrenix/Tavrenix.ini", ".config/Tavrenix/Tavrenix-user.ini",
                                 ".config/Tavrenix/chkupd", ".local/share/Tavrenix/Tavrenix.db",
                                 "Documents/Tavrenix/Заказ.xlsx"})
        EXPECT_TRUE(made.contains(QString::fromUtf8(expected))) << expected << ": " << made.join(' ').toStdString();
    EXPECT_EQ(open, QStringList()) << "readable by others";
}
