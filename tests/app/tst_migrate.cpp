#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/database_copy.h"
#include "core/db/schema.h"
#include "core/db/server_address.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "support/gtest_qt.h"

#include <functional>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// Moving a salon's file to a server with tavrenix-cli migrate, and checking
// it there. These need the server that TAVRENIX_TEST_PG names (CI gives
// one); one of them starts and stops a server of its own.
namespace {

struct CliRun {
    int code;
    QByteArray out;
    QString err;
};

CliRun cli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TAVRENIX_CLI), arguments);
    process.closeWriteChannel();
    process.waitForFinished(600000);
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

std::optional<ServerAddress> testServer()
{
    return ServerAddress::parse(qEnvironmentVariable("TAVRENIX_TEST_PG"));
}

void onServer(const ServerAddress &server, const QString &sql)
{
    Database maintenance(server.location());
    SqlQuery::run(maintenance, sql);
}

QString uniqueName(const char *what)
{
    return QStringLiteral("tvx_%1_%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(what));
}

// A server database of its own for one test, dropped after it.
class ServerDatabase
{
public:
    ServerDatabase(const ServerAddress &server, const QString &name, const QString &owner = {})
        : m_server(server), m_name(name)
    {
        onServer(m_server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        onServer(m_server, QStringLiteral("CREATE DATABASE %1%2").arg(m_name, owner.isEmpty() ? QString() : " OWNER " + owner));
    }
    ~ServerDatabase()
    {
        try {
            onServer(m_server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        } catch (const DbError &) {
            // The server went with its test.
        }
    }
    QString location(const QString &user = {}) const
    {
        ServerAddress at = m_server.withDatabase(m_name);
        if (!user.isEmpty())
            at.user = user;
        return at.location();
    }

private:
    ServerAddress m_server;
    QString m_name;
};

// A demo salon's file, made once per size.
QString demoSalon(QTemporaryDir &folder, const QString &name, const QStringList &size)
{
    const QString file = QDir(folder.path()).filePath(name);
    if (!QFile::exists(file)) {
        const CliRun made = cli(QStringList{"demo-data", "--db", file, "--today", "2026-03-01"} + size);
        EXPECT_EQ(made.code, 0) << made.err.toStdString();
    }
    return file;
}

QTemporaryDir &files()
{
    static QTemporaryDir folder;
    return folder;
}

QString smallSalon()
{
    return demoSalon(files(), "small.db", {"--masters", "2", "--orders-per-day", "3", "--clients", "20"});
}

QStringList differences(const QString &file, const QString &server)
{
    Database source(file, Database::Access::Read);
    Database target(server);
    return DatabaseCopy::differences(source, target);
}

QJsonObject checked(const QString &location, int expectedCode)
{
    const CliRun run = cli({"check", "--db", location});
    EXPECT_EQ(run.code, expectedCode) << run.out.toStdString() << run.err.toStdString();
    return QJsonDocument::fromJson(run.out).object();
}

} // namespace

// What an older program left when the server stopped during a move: the
// salon's tables with their seed rows and no user. Nothing but migrate
// --replace takes it; that then moves the salon whole, once.
TEST(Migrate, AHalfFilledServerDatabaseIsMovedAgainOnlyWithReplace)
{
    const auto server = testServer();
    if (!server)
        GTEST_SKIP() << "needs TAVRENIX_TEST_PG";
    const QString file = smallSalon();
    const ServerDatabase half(*server, uniqueName("half"));
    {
        Database db(half.location());
        Schema::create(db);
        EXPECT_TRUE(DatabaseCopy::leftHalfway(db));
        try {
            DatabaseSetup::requireUsers(db);
            ADD_FAILURE() << "a half-filled database let in";
        } catch (const DomainError &e) {
            EXPECT_TRUE(e.message().contains("migrate") && e.message().contains("--replace")) << e.message().toStdString();
        }
    }
    // Another program's tables are never taken for a salon's, nor dropped.
    const ServerDatabase other(*server, uniqueName("other"));
    {
        Database db(other.location());
        SqlQuery::run(db, "create table notes (line text)");
    }
    struct Refusal { QStringList arguments; const char *named; };
    const Refusal refusals[] = {
        {{"reset-password", "--db", half.location(), "--user", "Администратор", "--password", "1"}, "--replace"},
        {{"migrate", "--from", file, "--to", half.location()}, "--replace"},
        {{"migrate", "--from", file, "--to", other.location(), "--replace"}, "notes"},
    };
    for (const Refusal &r : refusals) {
        const CliRun run = cli(r.arguments);
        EXPECT_EQ(run.code, 1) << r.arguments.first().toStdString();
        EXPECT_TRUE(run.err.contains(r.named)) << run.err.toStdString();
    }
    {
        Database db(half.location());
        EXPECT_EQ(SqlQuery::scalar(db, "select count(*) from SUSER").toLongLong(), 0);
        Database notes(other.location());
        EXPECT_EQ(SqlQuery::scalar(notes, "select count(*) from information_schema.tables where table_schema = current_schema()")
                      .toLongLong(),
                  1);
    }

    const CliRun moved = cli({"migrate", "--from", file, "--to", half.location(), "--replace"});
    ASSERT_EQ(moved.code, 0) << moved.err.toStdString();
    EXPECT_EQ(moved.err, QString());
    EXPECT_EQ(differences(file, half.location()), QStringList());

    // A salon that was moved whole is in use: never replaced.
    const CliRun again = cli({"migrate", "--from", file, "--to", half.location(), "--replace"});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("уже есть салон")) << again.err.toStdString();
    EXPECT_EQ(differences(file, half.location()), QStringList());
}

// A value the server would keep in another form than the file's (a moment
// written with a "T") is a difference: the move fails naming it, and the
// server database is left empty.
TEST(Migrate, AValueTheServerWouldChangeFailsTheMoveAndNothingLands)
{
    const auto server = testServer();
    if (!server)
        GTEST_SKIP() << "needs TAVRENIX_TEST_PG";
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("odd.db");
    ASSERT_TRUE(QFile::copy(smallSalon(), file));
    qint64 cash = 0;
    {
        Database db(file);
        cash = SqlQuery::scalar(db, "select min(Kod) from SKASSA").toLongLong();
        SqlQuery::run(db, "update SKASSA set KassaData = replace(KassaData, ' ', 'T') where Kod = :kod", {{"kod", cash}});
    }
    const ServerDatabase target(*server, uniqueName("odd"));
    const CliRun run = cli({"migrate", "--from", file, "--to", target.location()});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("SKASSA Kod=%1 KassaData").arg(cash))) << run.err.toStdString();
    Database db(target.location());
    EXPECT_EQ(SqlQuery::scalar(db, "select count(*) from information_schema.tables where table_schema = current_schema()")
                  .toLongLong(),
              0);
}

// check on a server database prints the JSON it prints for the file: the
// same row counts, and kopeck fractions found the same way.
TEST(Migrate, CheckOnTheServerCountsWhatTheFileHas)
{
    const auto server = testServer();
    if (!server)
        GTEST_SKIP() << "needs TAVRENIX_TEST_PG";
    const QString file = smallSalon();
    const ServerDatabase target(*server, uniqueName("check"));
    ASSERT_EQ(cli({"migrate", "--from", file, "--to", target.location()}).code, 0);

    const QJsonObject local = checked(file, 0);
    const QJsonObject there = checked(target.location(), 0);
    EXPECT_TRUE(there["ok"].toBool());
    EXPECT_EQ(there["version"], local["version"]);
    EXPECT_EQ(there["rows"], local["rows"]);
    EXPECT_EQ(there["file"].toString(), target.location());

    {
        Database db(target.location());
        SqlQuery::run(db, "insert into SKASSA (KassaSumma, KassaData) values (1001250, '2026-03-12 10:00:00')");
    }
    const QJsonObject damaged = checked(target.location(), 1);
    EXPECT_FALSE(damaged["ok"].toBool());
    const QJsonArray encoding = damaged["encoding"].toArray();
    ASSERT_EQ(encoding.size(), 1) << QJsonDocument(damaged).toJson().toStdString();
    EXPECT_EQ(encoding[0]["table"].toString(), "SKASSA");
    EXPECT_TRUE(encoding[0]["kopecks"].toBool());
    EXPECT_TRUE(damaged["problems"].toArray().contains(QJsonValue("SKASSA.KassaSumma: сумм не в целых копейках — 1")))
        << QJsonDocument(damaged).toJson().toStdString();
}

// The server analyzes the salon's tables after the move; an owner who is
// no superuser is not warned about the server's own tables.
TEST(Migrate, AnOwnerWhoIsNoSuperuserSeesNoWarnings)
{
    const auto server = testServer();
    if (!server)
        GTEST_SKIP() << "needs TAVRENIX_TEST_PG";
    const QString owner = uniqueName("owner");
    onServer(*server, QStringLiteral("DROP ROLE IF EXISTS %1").arg(owner));
    onServer(*server, QStringLiteral("CREATE ROLE %1 LOGIN").arg(owner));
    {
        const ServerDatabase target(*server, uniqueName("owned"), owner);
        const CliRun run = cli({"migrate", "--from", smallSalon(), "--to", target.location(owner)});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
    }
    onServer(*server, QStringLiteral("DROP ROLE %1").arg(owner));
}

// The server stops (as a power cut would stop it) while migrate copies: one
// line says so, the server database holds nothing of the move, and the move
// made again with --replace lands whole and compares equal.
TEST(Migrate, AServerStoppedMidwayLeavesNothingAndTheMoveIsMadeAgain)
{
    if (!testServer())
        GTEST_SKIP() << "needs TAVRENIX_TEST_PG";
    const QString script = QStringLiteral(TAVRENIX_SOURCE_DIR "/scripts/pg-test-server.sh");
    const QString file = demoSalon(files(), "large.db", {"--masters", "6", "--orders-per-day", "12", "--clients", "400"});

    // A cluster of its own, on a port free now; its folder is entered by
    // the server's own user when the tests run as root.
    QTemporaryDir folder;
    QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFile::ExeGroup | QFile::ExeOther
                                             | QFile::ReadGroup | QFile::ReadOther);
    const QString cluster = QDir(folder.path()).filePath("cluster");
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const auto start = [&] {
        QProcess starting;
        starting.start("bash", {script, "start", cluster, QString::number(port)});
        starting.waitForFinished(120000);
        EXPECT_EQ(starting.exitCode(), 0) << starting.readAllStandardError().toStdString();
        return QString::fromUtf8(starting.readAllStandardOutput()).trimmed();
    };
    const auto stop = [&](const QString &mode) {
        QProcess stopping;
        stopping.start("bash", {script, "stop", cluster, mode});
        stopping.waitForFinished(120000);
    };
    const std::optional<ServerAddress> own = ServerAddress::parse(start());
    ASSERT_TRUE(own);
    struct StopAtEnd {
        std::function<void()> stop;
        ~StopAtEnd() { stop(); }
    } stopAtEnd{[&] { stop("fast"); }};
    onServer(*own, "CREATE DATABASE salon");
    const QString target = own->withDatabase("salon").location();

    QProcess migrate;
    migrate.start(QStringLiteral(TAVRENIX_CLI), {"migrate", "--from", file, "--to", target});
    migrate.closeWriteChannel();
    bool copying = false;
    {
        Database watch(own->location());
        while (!copying && migrate.state() != QProcess::NotRunning) {
            copying = SqlQuery::scalar(watch, "select count(*) from pg_stat_activity"
                                              " where datname = 'salon' and query like 'insert into %'")
                          .toLongLong() > 0;
            migrate.waitForFinished(20);
        }
    }
    ASSERT_TRUE(copying) << "the move ended before it was seen copying: " << migrate.readAllStandardError().toStdString();
    QThread::msleep(200);
    stop("immediate");
    ASSERT_TRUE(migrate.waitForFinished(120000));
    EXPECT_EQ(migrate.exitCode(), 1);
    const QString err = QString::fromUtf8(migrate.readAllStandardError());
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("Связь с сервером")) << err.toStdString();
    EXPECT_FALSE(err.contains("FATAL")) << err.toStdString();

    ASSERT_EQ(start(), own->location());
    {
        Database db(target);
        EXPECT_EQ(SqlQuery::scalar(db, "select count(*) from information_schema.tables where table_schema = current_schema()")
                      .toLongLong(),
                  0);
    }
    const CliRun again = cli({"migrate", "--from", file, "--to", target, "--replace"});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(differences(file, target), QStringList());
    EXPECT_TRUE(checked(target, 0)["ok"].toBool());
}
