#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/login.h"
#include "core/rights.h"
#include "support/gtest_qt.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct CliRun {
    int code;
    QByteArray out;
    QString err;
};

// Runs the program with `input` as its whole standard input and
// TAVRENIX_PASSWORD set to `password` when one is given.
CliRun cli(const QStringList &arguments, const QByteArray &input = {}, const QString &password = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TAVRENIX_PASSWORD"));
    if (!password.isEmpty())
        environment.insert(QStringLiteral("TAVRENIX_PASSWORD"), password);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVRENIX_CLI), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Cli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = QDir(dir.path()).filePath("Tavrenix.db");
        ASSERT_EQ(cli({"init-db", "--db", db, "--admin", "Администратор", "--password", "1"}).code, 0);
    }
    qint64 userKod(const QString &name)
    {
        Database base(db);
        return SqlQuery::scalar(base, "select kod from suser where username=:n", {{"n", name}}).toLongLong();
    }
    // The rights string that lets in `password` for the user, if it does.
    std::optional<QString> login(const QString &name, const QString &password)
    {
        const qint64 kod = userKod(name);
        Database base(db);
        return Login::check(base, kod, password);
    }
    int version(const QString &path)
    {
        Database base(path);
        return SqlQuery::scalar(base, "PRAGMA user_version").toInt();
    }
    QTemporaryDir dir;
    QString db;
};

} // namespace

TEST_F(Cli, DatasetPrintsRowsAsJson)
{
    const CliRun run = cli({"dataset", "dbParam", "--db", db, "--json"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(run.out).array();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["TIMESTART"].toString(), "09:00:00");
    EXPECT_EQ(rows[0].toObject()["TIMEIND"].toString(), "00:15:00");
    EXPECT_EQ(rows[0].toObject()["HOUROFDAY"].toInt(), 8);
}

// A dataset's period on the command line names its first and last day, in
// any case, each end optional, and both days are whole.
TEST_F(Cli, DatasetPeriodNarrowsTheRows)
{
    {
        Database base(db);
        for (const char *day : {"2026-03-01", "2026-03-02", "2026-03-03"})
            SqlQuery::run(base, "insert into KO (konomer, kotype, kodata, kosumma) values (1, 1, :d, 10000)", {{"d", day}});
    }
    struct Case {
        QStringList params;
        QStringList days;
    } cases[] = {
        {{}, {"2026-03-01", "2026-03-02", "2026-03-03"}},
        {{"dtstart=2026-03-02", "dtend=2026-03-02"}, {"2026-03-02"}},
        {{"DTSTART=2026-03-02"}, {"2026-03-02", "2026-03-03"}},
        {{"dtend=2026-03-02"}, {"2026-03-01", "2026-03-02"}},
        {{"dtstart=", "dtend=2026-03-01"}, {"2026-03-01"}},
    };
    for (const Case &c : cases) {
        QStringList arguments{"dataset", "dbKO", "--db", db, "--json"};
        for (const QString &param : c.params)
            arguments << "--param" << param;
        const CliRun run = cli(arguments);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        QStringList days;
        for (const QJsonValue &row : QJsonDocument::fromJson(run.out).array())
            days << row["kodata"].toString();
        EXPECT_EQ(days, c.days) << c.params.join(' ').toStdString();
    }
}

TEST_F(Cli, RefusalsNameWhatIsWrong)
{
    struct Case { QStringList arguments; const char *named; };
    const Case cases[] = {
        {{"dataset", "dbNoSuch"}, "dbNoSuch"},
        {{"dataset", "dbParam", "--param", "bogus=1"}, "bogus"},
        {{"init-db"}, "уже существует"},
        {{"backup"}, "--to"},
        {{"no-such-command"}, "no-such-command"},
        {{"check", "--bogus"}, "--bogus"},
        {{"check", "extra"}, "extra"},
        {{"reset-password"}, "--user"},
        {{"reset-password", "--user", "Никто", "--password", "x"}, "Никто"},
        {{"demo-data", "--years", "1000"}, "--years"},
        {{"demo-data", "--clients", "0"}, "--clients"},
        {{"demo-data", "--today", "1900-01-01"}, "--today"},
        {{"restore"}, "restore FILE"},
        {{"restore", "a.db", "b.db"}, "restore FILE"},
        {{"statement", "--client", "1"}, "--out"},
        // A --param must say its value, once.
        {{"dataset", "dbKO", "--param", "dtstart"}, "--param dtstart="},
        {{"dataset", "dbKO", "--param", "dtstart=2026-01-01", "--param", "DTSTART=2026-01-02"}, "DTSTART задан дважды"},
        {{"report", "completed-orders", "--from", "2026-01-01", "--to", "2026-01-31", "--json", "--param", "workname"},
         "--param workname="},
        {{"report", "completed-orders", "--from", "2026-01-01", "--to", "2026-01-31", "--json", "--param",
          "workname=Анна", "--param", "workname=Оля"},
         "workname задан дважды"},
        // A period that ends before it starts.
        {{"report", "cash", "--from", "2026-02-01", "--to", "2026-01-31", "--json"}, "--from 2026-02-01 позже"},
        {{"statement", "--client", "1", "--from", "2026-02-01", "--to", "2026-01-31", "--out", dir.filePath("s.xlsx")},
         "--from 2026-02-01 позже"},
        {{"dataset", "dbKO", "--param", "dtstart=2026-02-01", "--param", "dtend=2026-01-31"}, "--param dtstart 2026-02-01 позже"},
        {{"dataset", "dbInfoVipRabota", "--param", "dat1=2026-02-01", "--param", "dat2=2026-01-31"}, "--param dat1 2026-02-01 позже"},
        // A file in a folder that is not there: no folder is made for it.
        {{"statement", "--client", "1", "--out", dir.filePath("нет/s.xlsx")}, "Нет папки"},
        {{"report", "cash", "--from", "2026-01-01", "--to", "2026-01-31", "--out", dir.filePath("нет/r.xlsx")}, "Нет папки"},
        {{"ko", "--kod", "1", "--out", dir.filePath("нет/ko.docx")}, "Нет папки"},
    };
    for (const Case &c : cases) {
        const CliRun run = cli(c.arguments + QStringList{"--db", db});
        EXPECT_EQ(run.code, 1) << c.named;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.named))) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << "one line: " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.named << ": " << run.out.toStdString();
    }
    // Nothing was written beside the salon: no file, no folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).filter(QRegularExpression("^(?!Tavrenix\\.db)")),
              QStringList{});
    for (const QStringList &arguments : {QStringList{}, QStringList{"check", "--db"}}) {
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

TEST_F(Cli, HelpForTheProgramAndEachCommand)
{
    const CliRun program = cli({"--help"});
    ASSERT_EQ(program.code, 0);
    for (const char *command : {"init-db", "demo-data", "check", "backup", "restore", "dataset", "words", "statement",
                                "reset-password"}) {
        EXPECT_TRUE(program.out.contains(command)) << command;
        const CliRun help = cli({command, "--help"});
        EXPECT_EQ(help.code, 0) << command;
        EXPECT_TRUE(help.out.contains(QByteArray("tavrenix-cli ").append(command))) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("--db FILE")) << command;
    }
    EXPECT_TRUE(cli({"backup", "-h"}).out.contains("--to FILE"));
    EXPECT_TRUE(cli({"--help", "dataset"}).out.contains("--param"));
    const CliRun version = cli({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith("tavrenix-cli ")) << version.out.toStdString();
}

// The window program answers --help and --version on the terminal, without a
// display (where making its application object would end it) and with one
// (where no window opens for them).
TEST(Gui, HelpAndVersionNeedNoWindow)
{
    struct Case { QString platform; QString argument; QByteArray says; };
    const Case cases[] = {
        {"", "--help", "Использование: tavrenix"}, {"", "--version", "tavrenix "},
        {"", "-h", "--version"}, {"offscreen", "--help", "--help"}, {"offscreen", "-v", "tavrenix "},
    };
    for (const Case &c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        if (!c.platform.isEmpty())
            environment.insert("QT_QPA_PLATFORM", c.platform);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TAVRENIX_GUI), {c.argument});
        ASSERT_TRUE(process.waitForFinished(20000)) << c.argument.toStdString() << " opened the program";
        const QByteArray out = process.readAllStandardOutput();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << c.argument.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << c.argument.toStdString();
        EXPECT_TRUE(out.contains(c.says)) << out.toStdString();
    }
}

// The words of an amount are those a cash order prints, nothing included.
TEST(CliWords, PrintsTheAmountAsACashOrderDoes)
{
    struct Case { const char *amount; const char *words; };
    const Case cases[] = {{"0", "Ноль рублей 00 копеек"}, {"0.05", "05 копеек"},
                          {"1234.50", "одна тысяча двести тридцать четыре рубля 50 копеек"}};
    for (const Case &c : cases) {
        const CliRun run = cli({"words", c.amount});
        EXPECT_EQ(run.code, 0) << c.amount << run.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(run.out), QString::fromUtf8(c.words) + '\n') << c.amount;
    }
}

TEST_F(Cli, TheDatabaseMayBeNamedBeforeOrAfterTheCommand)
{
    for (const QStringList &arguments : {QStringList{"--db", db, "words", "1"}, QStringList{"--db", db, "check"},
                                         QStringList{"check", "--db", db}, QStringList{"check", "--db=" + db}}) {
        const CliRun run = cli(arguments);
        EXPECT_EQ(run.code, 0) << arguments.join(' ').toStdString() << run.err.toStdString();
    }
    // Named before the command, the file is the one opened.
    const CliRun check = cli({"--db", db, "check"});
    EXPECT_EQ(QJsonDocument::fromJson(check.out).object()["file"].toString(), QFileInfo(db).absoluteFilePath());
}

TEST_F(Cli, ResetPasswordAsksTwiceAndRefusesAMismatch)
{
    const CliRun given = cli({"reset-password", "--db", db, "--user", "Администратор", "--password", "новый"});
    ASSERT_EQ(given.code, 0) << given.err.toStdString();
    EXPECT_EQ(given.out.count('\n'), 1);
    EXPECT_TRUE(login("Администратор", "новый"));

    const CliRun mismatch = cli({"reset-password", "--db", db, "--user", "Администратор"}, "один\nдругой\n");
    EXPECT_EQ(mismatch.code, 1);
    EXPECT_EQ(mismatch.err.count('\n'), 1) << mismatch.err.toStdString();
    EXPECT_TRUE(login("Администратор", "новый"));
    EXPECT_EQ(cli({"reset-password", "--db", db, "--user", "Администратор"}, "только один\n").code, 1);
    EXPECT_TRUE(login("Администратор", "новый"));

    const CliRun asked = cli({"reset-password", "--db", db, "--user", "Администратор"}, "роза\nроза\n");
    ASSERT_EQ(asked.code, 0) << asked.err.toStdString();
    EXPECT_TRUE(login("Администратор", "роза"));
}

// A password need not be on the command line, where the process list shows
// it: one line of standard input, or the environment. Given two ways, the
// command line's wins over the environment; --password with
// --password-stdin is refused.
TEST_F(Cli, APasswordComesFromStandardInputOrTheEnvironment)
{
    struct Case {
        QStringList options;
        QByteArray input;
        QString environment;
        QString password;
    };
    const Case cases[] = {
        {{"--password-stdin"}, "из ввода\n", {}, "из ввода"},
        {{"--password-stdin"}, "без перевода строки", {}, "без перевода строки"},
        {{}, {}, "из окружения", "из окружения"},
        {{"--password-stdin"}, "ввод\n", "окружение", "ввод"},
        {{"--password", "строка"}, {}, "окружение", "строка"},
        // Neither given nor a terminal to ask on: the empty password of old.
        {{}, {}, {}, ""},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        const QString made = QDir(dir.path()).filePath(QStringLiteral("made-%1.db").arg(++n));
        const CliRun init = cli(QStringList{"init-db", "--db", made} + c.options, c.input, c.environment);
        ASSERT_EQ(init.code, 0) << init.err.toStdString();
        Database base(made);
        EXPECT_TRUE(Login::check(base, SqlQuery::scalar(base, "select kod from suser").toLongLong(), c.password));
    }

    const CliRun reset = cli({"reset-password", "--db", db, "--user", "Администратор", "--password-stdin"}, "сирень\n");
    ASSERT_EQ(reset.code, 0) << reset.err.toStdString();
    EXPECT_TRUE(login("Администратор", "сирень"));
    ASSERT_EQ(cli({"reset-password", "--db", db, "--user", "Администратор"}, {}, "пион").code, 0);
    EXPECT_TRUE(login("Администратор", "пион"));

    const CliRun both = cli({"reset-password", "--db", db, "--user", "Администратор", "--password", "a", "--password-stdin"}, "b\n");
    EXPECT_EQ(both.code, 1);
    EXPECT_TRUE(both.err.contains("одним способом")) << both.err.toStdString();
    EXPECT_TRUE(login("Администратор", "пион"));
    const CliRun empty = cli({"reset-password", "--db", db, "--user", "Администратор", "--password-stdin"});
    EXPECT_EQ(empty.code, 1);
    EXPECT_TRUE(login("Администратор", "пион"));
}

// A server's password typed into its address would show in the process
// list and stay in the shell's history: refused, pointing at ~/.pgpass,
// and never repeated in the message.
TEST_F(Cli, AServerAddressWithAPasswordIsRefused)
{
    const QString address = "postgres://salon:s3cret@127.0.0.1:1/tavrenix";
    const QStringList commands[] = {
        {"check", "--db", address},
        {"--db", address, "dataset", "dbParam", "--json"},
        {"migrate", "--from", db, "--to", address},
    };
    for (const QStringList &command : commands) {
        const CliRun run = cli(command);
        EXPECT_EQ(run.code, 1) << command.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("~/.pgpass")) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("s3cret")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

// The list of users is read by the login and the user directory; their
// password hashes are no one's business there.
TEST_F(Cli, TheListOfUsersCarriesNoPasswordHashes)
{
    const CliRun run = cli({"dataset", "dbUsers", "--db", db, "--json"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(run.out).array();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toObject()["USERNAME"].toString(), "Администратор");
    EXPECT_FALSE(rows[0].toObject().contains("PASS"));
    EXPECT_FALSE(run.out.contains("argon2")) << run.out.toStdString();
}

TEST_F(Cli, ResetPasswordMakesAUserManagerWhenNoneIsLeft)
{
    {
        Database base(db);
        SqlQuery::run(base, "update suser set prava=:p", {{"p", QString(RightsString::length, '0')}});
    }
    const CliRun run = cli({"reset-password", "--user", "Спасатель", "--db", db, "--password", "ключ"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(login("Спасатель", "ключ"), std::optional<QString>(QString(RightsString::length, '1')));
    EXPECT_EQ(login("Администратор", "1"), std::optional<QString>(QString(RightsString::length, '0')));
}

TEST_F(Cli, LookingAndCopyingLeaveAnOlderFileAsItIs)
{
    const int older = Schema::currentVersion() - 1;
    {
        Database base(db);
        SqlQuery::run(base, QStringLiteral("PRAGMA user_version=%1").arg(older));
    }
    const CliRun check = cli({"check", "--db", db});
    EXPECT_EQ(QJsonDocument::fromJson(check.out).object()["version"].toInt(), older) << check.out.toStdString();
    EXPECT_EQ(version(db), older);

    const QString copy = QDir(dir.path()).filePath("copy.db");
    ASSERT_EQ(cli({"backup", "--db", db, "--to", copy}).code, 0);
    EXPECT_EQ(version(copy), older);
    EXPECT_EQ(version(db), older);

    const CliRun dataset = cli({"dataset", "dbParam", "--db", db, "--json"});
    EXPECT_EQ(dataset.code, 1);
    EXPECT_TRUE(dataset.err.contains(QString::number(older))) << dataset.err.toStdString();
    EXPECT_TRUE(dataset.out.isEmpty());
    EXPECT_EQ(version(db), older);
}

// A command that only reads a salon nobody has open leaves its folder as it
// was: no -wal or -shm of its own stays beside the file.
TEST_F(Cli, ReadingCommandsLeaveNoJournalFilesBehind)
{
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(before, QStringList{"Tavrenix.db"});
    const QStringList commands[] = {
        {"check"},
        {"dataset", "dbParam", "--json"},
        {"report", "cash", "--from", "2026-01-01", "--to", "2026-01-31", "--json"},
        {"report", "completed-orders", "--from", "2026-01-01", "--to", "2026-01-31", "--json"},
    };
    for (const QStringList &command : commands) {
        const CliRun run = cli(command + QStringList{"--db", db});
        EXPECT_EQ(run.code, 0) << command.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << command.join(' ').toStdString();
    }
}

TEST(CliDemo, TheAdministratorGetsAPasswordAndIsToldIt)
{
    struct Case { QStringList extra; QString password; QByteArray input = {}; };
    const Case cases[] = {{{}, "1234"}, {{"--password", "лилия"}, "лилия"}, {{"--password-stdin"}, "роза", "роза\n"}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString db = QDir(dir.path()).filePath("demo.db");
        const CliRun run = cli(QStringList{"demo-data", "--db", db, "--masters", "2", "--orders-per-day", "2",
                                           "--clients", "10"} + c.extra, c.input);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.filter(c.password).size(), 1) << run.out.toStdString();
        Database base(db);
        const qint64 admin = SqlQuery::scalar(base, "select kod from suser where username='Администратор'").toLongLong();
        EXPECT_TRUE(Login::check(base, admin, c.password));
    }
}

TEST_F(Cli, DemoDataThenCheckAndBackup)
{
    const CliRun demo = cli({"demo-data", "--db", db, "--masters", "3", "--orders-per-day", "5", "--clients", "40"});
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    const CliRun check = cli({"check", "--db", db});
    ASSERT_EQ(check.code, 0) << check.out.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(check.out).object();
    EXPECT_TRUE(report["ok"].toBool());
    EXPECT_EQ(report["rows"].toObject()["SCLIENT"].toInt(), 40);
    EXPECT_GT(report["rows"].toObject()["ZPLAN"].toInt(), 100);
    {
        // Every amount the demo put through the cash desk and its cash orders
        // is whole kopecks (check says so too, through its encoding list).
        Database base(db);
        EXPECT_GT(SqlQuery::scalar(base, "select count(*) from KO").toLongLong(), 0);
        for (const char *sql : {"select count(*) from SKASSA where KassaSumma % 100 <> 0",
                                "select count(*) from KO where kosumma % 100 <> 0"})
            EXPECT_EQ(SqlQuery::scalar(base, sql).toLongLong(), 0) << sql;
    }

    const QString copy = QDir(dir.path()).filePath("copy.db");
    ASSERT_EQ(cli({"backup", "--db", db, "--to", copy}).code, 0);
    const CliRun copied = cli({"check", "--db", copy});
    EXPECT_EQ(QJsonDocument::fromJson(copied.out).object()["rows"], report["rows"]);
    // A second demo on the same salon would double its history: refused.
    EXPECT_EQ(cli({"demo-data", "--db", db}).code, 1);
}

TEST_F(Cli, CheckFindsValuesStoredInTheWrongForm)
{
    {
        Database base(db);
        // A well-formed employee next to one with a salary as a real number
        // and a date typed the way it is shown.
        SqlQuery::run(base, "insert into SWORK (WORKNAME, SALARY, DATAIN, DATAOUT) values ('Верно', 12345000, '2026-03-12', null)");
        SqlQuery::run(base, "insert into SWORK (WORKNAME, SALARY, DATAIN) values ('Неверно', 1234.5, '12.03.2026')");
        // Money that changed hands in fractions of a kopeck: 100,125 in the
        // cash desk twice and on a cash order; 100,12 is right.
        SqlQuery::run(base, "insert into SKASSA (KassaSumma, KassaData) values (1001250, '2026-03-12 10:00:00')");
        SqlQuery::run(base, "insert into SKASSA (KassaSumma, KassaData) values (-1001250, '2026-03-12 10:00:00')");
        SqlQuery::run(base, "insert into SKASSA (KassaSumma, KassaData) values (1001200, '2026-03-12 10:00:00')");
        SqlQuery::run(base, "insert into KO (konomer, kotype, kodata, kosumma) values (1, 1, '2026-03-12', 1001250)");
    }
    const CliRun run = cli({"check", "--db", db});
    EXPECT_EQ(run.code, 1) << run.out.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(run.out).object();
    EXPECT_FALSE(report["ok"].toBool());
    QStringList found;
    for (const QJsonValue &v : report["encoding"].toArray())
        found << QStringLiteral("%1.%2=%3%4")
                     .arg(v["table"].toString(), v["column"].toString())
                     .arg(v["rows"].toInteger())
                     .arg(v["kopecks"].toBool() ? " kopecks" : "");
    found.sort();
    EXPECT_EQ(found, QStringList({"KO.kosumma=1 kopecks", "SKASSA.KassaSumma=2 kopecks", "SWORK.DATAIN=1",
                                  "SWORK.SALARY=1"}))
        << run.out.toStdString();
}

// A client's kept balance that is not what the history adds up to is a
// problem named with the client and both figures.
TEST_F(Cli, CheckFindsAKeptBalanceThatIsNotTheHistory)
{
    {
        Database base(db);
        SqlQuery::run(base, "insert into SCLIENT (CLIENTKOD, CLIENTFIO) values (1, 'Анна')");
        SqlQuery::run(base, "insert into SKASSA (KassaSumma, KassaData, kod_sclient) values (10000000, '2026-03-12 10:00:00',"
                            " (select kod from SCLIENT))");
        ASSERT_EQ(cli({"check", "--db", db}).code, 0);
        SqlQuery::run(base, "update SCLIENT set sumkassa = 9000000");
    }
    const CliRun run = cli({"check", "--db", db});
    EXPECT_EQ(run.code, 1) << run.out.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(run.out).object();
    const QJsonArray balances = report["balances"].toArray();
    ASSERT_EQ(balances.size(), 1) << run.out.toStdString();
    EXPECT_EQ(balances[0]["client"].toString(), "Анна");
    EXPECT_EQ(balances[0]["stored"].toString(), "900.00");
    EXPECT_EQ(balances[0]["history"].toString(), "1000.00");
    EXPECT_TRUE(report["problems"].toArray().contains(QJsonValue("Клиент Анна (код 1): хранимый баланс 900.00, по истории 1000.00")))
        << run.out.toStdString();
}

// A page overwritten in the middle of the file: check still prints its
// JSON, lists what SQLite's own check finds, and fails.
TEST_F(Cli, CheckReportsADamagedPageInItsJson)
{
    ASSERT_EQ(cli({"demo-data", "--db", db, "--masters", "2", "--orders-per-day", "4", "--clients", "30"}).code, 0);
    {
        QFile file(db);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 page = 4096;
        ASSERT_GT(file.size(), 20 * page);
        file.seek(file.size() / 2 / page * page);
        file.write(QByteArray(page, '\xa5'));
    }
    const CliRun run = cli({"check", "--db", db});
    EXPECT_EQ(run.code, 1);
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString() << run.err.toStdString();
    EXPECT_FALSE(report["ok"].toBool());
    const QJsonArray problems = report["problems"].toArray();
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [](const QJsonValue &p) { return p.toString().contains("page", Qt::CaseInsensitive); }))
        << run.out.toStdString();
    EXPECT_TRUE(report["rows"].toObject().contains("SPARAM")) << run.out.toStdString();
}

TEST_F(Cli, PayrollOfAMonthAsTheJournalKeepsIt)
{
    ASSERT_EQ(cli({"demo-data", "--db", db, "--masters", "3", "--orders-per-day", "5", "--clients", "40", "--today",
                   "2026-06-15"})
                  .code,
              0);
    const CliRun run = cli({"payroll", "--month", "2026-05", "--json", "--db", db});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(R"({"month": "2026-05", "rows": [{"kod_swork": )")) << run.out.left(80).toStdString();
    const QJsonObject payroll = QJsonDocument::fromJson(run.out).object();
    const QJsonArray rows = payroll["rows"].toArray();
    ASSERT_GE(rows.size(), 3);
    const QStringList order = {"kod_swork", "numtabclient", "name", "otrabotano", "oklad", "sdelnoe", "Premiistrafi",
                               "Otpusknie", "Bolnichnie", "ItogNachislenie"};
    qint64 kopecks = 0;
    for (const QJsonValue &row : rows) {
        const QJsonObject r = row.toObject();
        EXPECT_EQ(r.size(), order.size());
        qint64 parts = 0;
        for (const char *part : {"oklad", "sdelnoe", "Premiistrafi", "Otpusknie", "Bolnichnie"})
            parts += qRound64(r[part].toDouble() * 100);
        EXPECT_EQ(parts, qRound64(r["ItogNachislenie"].toDouble() * 100)) << r["name"].toString().toStdString();
        kopecks += parts;
    }
    EXPECT_EQ(kopecks, qRound64(payroll["total"].toDouble() * 100));
    // The demo kept May's sheet through the journal: the same total.
    Database base(db);
    EXPECT_EQ(SqlQuery::scalar(base, "select salarysumma from SALARY where salarymonth=5 and salaryyear=2026").toLongLong(),
              kopecks * 100);

    const CliRun wrong = cli({"payroll", "--month", "2026-13", "--db", db});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_TRUE(wrong.err.contains("--month")) << wrong.err.toStdString();
}

// The day keeps its keys in the order written; a refusal names what is missing.
TEST_F(Cli, PlannerPrintsTheDayAsOneJsonObject)
{
    {
        Database base(db);
        SqlQuery::run(base, "update SPARAM set TIMESTART = 32400, TIMEEND = 72000, TIMEIND = 900");
        SqlQuery::run(base, "insert into SWORK (WORKNAME, DATAIN, WRK) values ('Анна', '2025-01-01', 1)");
        SqlQuery::run(base, "insert into SSMENA (kod_swork, smenaday, smenatype, poswidth) values (1, '2026-03-02', 0, 0)");
        SqlQuery::run(base, "insert into SCLIENT (CLIENTKOD, CLIENTFIO) values (1, 'Петрова \"Оля\"')");
        SqlQuery::run(base, "insert into ZPLAN (zakaznomer, dt, zakaztimebegin, zakaztimeitog, zakaztype, kod_swork,"
                            " kod_sclient) values (5, '2026-03-02', '2026-03-02 10:00:00', 2700, 1, 1, 1)");
        // The third of a weekly series of ten, booked from order 2.
        SqlQuery::run(base, "insert into ZPLAN (zakaznomer, dt, zakaztimebegin, zakaztimeitog, zakaztype, kod_swork,"
                            " kod_sclient, kod_seria, serianomer, seriacount)"
                            " values (6, '2026-03-02', '2026-03-02 12:00:00', 3600, 0, 1, 1, 2, 3, 10)");
    }
    const CliRun run = cli({"planner", "--date", "2026-03-02", "--json", "--db", db});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(R"({"date": "2026-03-02", "slot_minutes": 15, "first_slot": "09:00", "last_slot": "20:45", "columns": [)"))
        << run.out.toStdString();
    const QJsonObject day = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(day["columns"].toArray(), QJsonArray({QJsonObject{{"kod_swork", 1}, {"name", "Анна"}, {"width", 200}}}));
    const QJsonArray items = day["items"].toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].toObject(),
              (QJsonObject{{"kod", 1}, {"zakaznomer", 5}, {"column", 0}, {"start", "10:00"}, {"end", "10:45"}, {"state", 1},
                           {"caption", "Петрова \"Оля\""},
                           {"lines", QJsonArray{"Номер заказа:5 - Клиент: Петрова \"Оля\"", "10:00 - 10:45",
                                                "Тип заказа: В работе"}},
                           {"series", QJsonValue::Null}}));
    EXPECT_EQ(items[1].toObject()["series"], (QJsonObject{{"key", 2}, {"index", 3}, {"count", 10}}));
    EXPECT_TRUE(run.out.contains(R"("series": {"key": 2, "index": 3, "count": 10}})")) << run.out.toStdString();
    for (const QStringList &arguments : {QStringList{"planner", "--json"}, QStringList{"planner", "--date", "2026-03-02"}}) {
        const CliRun refused = cli(arguments + QStringList{"--db", db});
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.contains(arguments.size() == 2 ? "--date" : "--json")) << refused.err.toStdString();
    }
}

// A mistyped option must not quietly make a salon whose administrator has
// an empty password.
TEST(CliInit, AMistypedOptionMakesNoDatabase)
{
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath("Tavrenix.db");
    for (const QStringList &wrong : {QStringList{"--pasword", "x"}, QStringList{"--pasword=x"}, QStringList{"extra"}}) {
        const CliRun run = cli(QStringList{"init-db", "--db", db} + wrong);
        EXPECT_EQ(run.code, 1) << wrong.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(db));
    }
}

// On a terminal the password is asked twice, without echo, rather than
// taken from the command line.
TEST(CliInit, OnATerminalThePasswordIsAskedTwice)
{
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        GTEST_SKIP() << "no script(1) to give the program a terminal";
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath("Tavrenix.db");
    QProcess terminal;
    terminal.start(script, {"-qec", QStringLiteral("'%1' init-db --db '%2'").arg(TAVRENIX_CLI, db), "/dev/null"});
    QByteArray shown;
    auto answer = [&](const char *prompt, const QByteArray &line) {
        while (!shown.contains(prompt) && terminal.waitForReadyRead(30000))
            shown += terminal.readAll();
        EXPECT_TRUE(shown.contains(prompt)) << shown.toStdString();
        terminal.write(line + "\n");
    };
    answer("Пароль администратора: ", "тюльпан");
    answer("Повторите пароль: ", "тюльпан");
    ASSERT_TRUE(terminal.waitForFinished(60000));
    shown += terminal.readAll();
    EXPECT_FALSE(shown.contains("тюльпан")) << shown.toStdString();
    ASSERT_TRUE(QFileInfo::exists(db)) << shown.toStdString();
    Database base(db);
    EXPECT_TRUE(Login::check(base, SqlQuery::scalar(base, "select kod from suser").toLongLong(), "тюльпан"));
}

// Two makers at once never spoil each other's file: one of them makes the
// salon, the other is refused, and the file holds one salon.
TEST(CliInit, TwoRunsAtOnceMakeOneSalon)
{
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath("Tavrenix.db");
    const QStringList demo{"demo-data", "--db", db, "--masters", "2", "--orders-per-day", "2", "--clients", "10",
                           "--years", "1"};
    QProcess first, second;
    first.start(QStringLiteral(TAVRENIX_CLI), demo);
    second.start(QStringLiteral(TAVRENIX_CLI), demo);
    ASSERT_TRUE(first.waitForFinished(120000) && second.waitForFinished(120000));
    EXPECT_EQ(int(first.exitCode() == 0) + int(second.exitCode() == 0), 1)
        << first.readAllStandardError().toStdString() << second.readAllStandardError().toStdString();
    Database base(db);
    EXPECT_EQ(SqlQuery::scalar(base, "select count(*) from SUSER").toInt(), 1);
    EXPECT_EQ(SqlQuery::scalar(base, "select count(*) from SCLIENT").toInt(), 10);
    EXPECT_EQ(SqlQuery::scalar(base, "select count(*) from SPARAM").toInt(), 1);
}

// An empty file is no salon: it is said so, and the file is left empty,
// never given a schema without users.
TEST(CliEmptyFile, IsNoSalonAndStaysEmpty)
{
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath("Tavrenix.db");
    QFile(db).open(QIODevice::WriteOnly);
    const CliRun check = cli({"check", "--db", db});
    EXPECT_EQ(check.code, 1);
    const QJsonObject report = QJsonDocument::fromJson(check.out).object();
    EXPECT_FALSE(report["ok"].toBool());
    EXPECT_EQ(report["problems"].toArray().size(), 1) << check.out.toStdString();
    EXPECT_TRUE(report["problems"].toArray().first().toString().contains("не является базой данных салона"));
    for (const QStringList &command : {QStringList{"statement", "--client", "1", "--out", dir.filePath("s.xlsx")},
                                       QStringList{"reset-password", "--user", "Я", "--password", "1"},
                                       QStringList{"dataset", "dbParam"}, QStringList{"backup", "--to", dir.filePath("c.db")}}) {
        const CliRun run = cli(command + QStringList{"--db", db});
        EXPECT_EQ(run.code, 1) << command.first().toStdString();
    }
    EXPECT_EQ(QFileInfo(db).size(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Tavrenix.db"});
}

TEST_F(Cli, AnOutputFileIsReplacedOnlyWithForceAndNeverAFolder)
{
    {
        Database base(db);
        SqlQuery::run(base, "insert into SCLIENT (CLIENTKOD, CLIENTFIO) values (1, 'Иванова')");
    }
    const QString out = QDir(dir.path()).filePath("statement.xlsx");
    const QStringList statement{"statement", "--db", db, "--client", "1", "--out"};
    ASSERT_EQ(cli(statement + QStringList{out}).code, 0);
    const qint64 size = QFileInfo(out).size();
    const CliRun again = cli(statement + QStringList{out});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("--force")) << again.err.toStdString();
    EXPECT_EQ(cli(statement + QStringList{out, "--force"}).code, 0);
    EXPECT_EQ(QFileInfo(out).size(), size);
    const CliRun folder = cli(statement + QStringList{dir.path(), "--force"});
    EXPECT_EQ(folder.code, 1);
    EXPECT_TRUE(folder.err.contains("папка")) << folder.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({"*.xlsx*"}, QDir::Files), QStringList{"statement.xlsx"});
}

TEST_F(Cli, RestoreChecksTheCopyAndKeepsTheReplacedDatabase)
{
    const QString copy = QDir(dir.path()).filePath("copy.db");
    ASSERT_EQ(cli({"backup", "--db", db, "--to", copy}).code, 0);
    ASSERT_EQ(cli({"reset-password", "--db", db, "--user", "Администратор", "--password", "после"}).code, 0);

    const QString notASalon = QDir(dir.path()).filePath("notes.txt");
    QFile text(notASalon);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("не база");
    text.close();
    EXPECT_EQ(cli({"restore", notASalon, "--db", db}).code, 1);
    EXPECT_TRUE(login("Администратор", "после"));

    const CliRun run = cli({"restore", copy, "--db", db});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(login("Администратор", "1"));
    const QStringList aside = QDir(dir.path()).entryList({"Tavrenix.db.replaced-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(run.out.contains(aside.first().toUtf8())) << run.out.toStdString();
}

// Another program's database is looked at read-only and refused as it is:
// not a byte of it changes, no journal of ours appears beside it, and the
// refusal never suggests upgrading it.
TEST(CliForeignFile, EveryCommandRefusesItUntouched)
{
    QTemporaryDir dir, elsewhere;
    const QString foreign = QDir(dir.path()).filePath("notes.db");
    {
        Database db(foreign);
        SqlQuery::run(db, "PRAGMA journal_mode=DELETE");
        SqlQuery::run(db, "create table notes (kod integer primary key, text)");
        SqlQuery::run(db, "create table tags (name, note integer)");
        SqlQuery::run(db, "insert into notes (text) values ('купить цветы')");
        SqlQuery::run(db, "PRAGMA user_version=2");
    }
    const QByteArray before = bytesOf(foreign);
    ASSERT_FALSE(before.isEmpty());
    const QString salon = QDir(elsewhere.path()).filePath("salon.db");
    ASSERT_EQ(cli({"init-db", "--db", salon}).code, 0);
    const QString out = elsewhere.path() + '/';

    const QStringList commands[] = {
        {"check"},
        {"dataset", "dbParam", "--json"},
        {"report", "cash", "--from", "2026-01-01", "--to", "2026-01-31", "--json"},
        {"report", "cash", "--from", "2026-01-01", "--to", "2026-01-31", "--out", out + "r.xlsx"},
        {"backup", "--to", out + "copy.db"},
        {"restore", salon},
        {"statement", "--client", "1", "--out", out + "s.xlsx"},
        {"ko", "--kod", "1", "--out", out + "ko.docx"},
        {"ko-register", "--year", "2026", "--out", out + "ko3.docx"},
        {"payroll", "--month", "2026-05", "--json"},
        {"planner", "--date", "2026-03-02", "--json"},
        {"reset-password", "--user", "Администратор", "--password", "1"},
        {"demo-data", "--masters", "2", "--orders-per-day", "2", "--clients", "10"},
        {"init-db"},
        {"migrate", "--from", foreign, "--to", "postgres://salon@127.0.0.1:1/tavrenix"},
    };
    for (const QStringList &command : commands) {
        const std::string name = command.join(' ').toStdString();
        const CliRun run = cli(command + QStringList{"--db", foreign});
        EXPECT_EQ(run.code, 1) << name;
        EXPECT_EQ(run.err.count('\n'), command.first() == "check" ? 0 : 1) << name << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("обнов", Qt::CaseInsensitive)) << name << ": " << run.err.toStdString();
        EXPECT_EQ(bytesOf(foreign), before) << name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.db"}) << name;
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"salon.db"}) << name;
    }
}

namespace {

// The desktop program started on a salon, with a home of its own, waiting
// at its login window.
class RunningProgram
{
public:
    RunningProgram(const QString &home, const QString &databaseFolder)
    {
        QDir(home).mkpath("config/Tavrenix");
        QFile settings(QDir(home).filePath("config/Tavrenix/Tavrenix.ini"));
        settings.open(QIODevice::WriteOnly);
        settings.write("[BD]\nPathBD=" + databaseFolder.toUtf8() + "\n");
        settings.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", home);
        for (const char *name : {"CONFIG", "DATA", "CACHE"})
            environment.insert(QStringLiteral("XDG_%1_HOME").arg(name), QDir(home).filePath(QString(name).toLower()));
        environment.insert("XDG_RUNTIME_DIR", QDir(home).filePath("runtime"));
        QDir(home).mkpath("runtime");
        QFile::setPermissions(QDir(home).filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TAVRENIX_GUI), QStringList{});
    }
    ~RunningProgram()
    {
        process.kill();
        process.waitForFinished(20000);
    }
    // Waits until the file exists, or the program ended.
    bool waitFor(const QString &path)
    {
        QDeadlineTimer deadline(60000);
        while (!QFileInfo::exists(path)) {
            if (process.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            process.waitForFinished(100);
        }
        return true;
    }
    QProcess process;
};

} // namespace

// Restore never takes the database from under a program that has it open:
// the file and its journal stay byte for byte. A copy may still be made
// meanwhile, and once the program is gone (even killed) restore goes ahead.
TEST_F(Cli, NothingReplacesTheDatabaseWhileTheProgramHasItOpen)
{
    const QString copy = QDir(dir.path()).filePath("copy.db");
    ASSERT_EQ(cli({"backup", "--db", db, "--to", copy}).code, 0);
    QTemporaryDir home;
    RunningProgram program(home.path(), dir.path());
    ASSERT_TRUE(program.waitFor(db + ".lock")) << program.process.readAllStandardError().toStdString();
    ASSERT_TRUE(program.waitFor(db + "-wal"));
    {
        // A write of the program's lands in the journal, not yet in the file.
        Database base(db);
        SqlQuery::run(base, "insert into SKARTA (KARTANAME, KARTAPR) values ('Записана при работе', 5)");
    }
    const QByteArray file = bytesOf(db), journal = bytesOf(db + "-wal");
    ASSERT_FALSE(journal.isEmpty());

    const QStringList refused[] = {
        {"restore", copy},
        {"reset-password", "--user", "Администратор", "--password", "2"},
        {"demo-data", "--masters", "2", "--orders-per-day", "2", "--clients", "10"},
    };
    for (const QStringList &command : refused) {
        const CliRun run = cli(command + QStringList{"--db", db});
        EXPECT_EQ(run.code, 1) << command.first().toStdString();
        EXPECT_TRUE(run.err.contains("используется другой программой")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("процесс %1").arg(program.process.processId()))) << run.err.toStdString();
        EXPECT_EQ(bytesOf(db), file) << command.first().toStdString();
        EXPECT_EQ(bytesOf(db + "-wal"), journal) << command.first().toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.replaced-*"}, QDir::Files).isEmpty());
    const CliRun meanwhile = cli({"backup", "--db", db, "--to", QDir(dir.path()).filePath("meanwhile.db")});
    EXPECT_EQ(meanwhile.code, 0) << meanwhile.err.toStdString();

    program.process.kill();
    ASSERT_TRUE(program.process.waitForFinished(20000));
    const CliRun restored = cli({"restore", copy, "--db", db});
    EXPECT_EQ(restored.code, 0) << restored.err.toStdString();
    const QStringList aside = QDir(dir.path()).entryList({"Tavrenix.db.replaced-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // The write made while the program ran is kept in the database put aside.
    Database replaced(QDir(dir.path()).filePath(aside.first()), Database::Access::Read);
    EXPECT_EQ(SqlQuery::scalar(replaced, "select count(*) from SKARTA").toInt(), 1);
}

// The demo's last month is in the log, its years before are not; the log
// prints in the contract's shape, values as `dataset` prints them.
TEST_F(Cli, AuditPrintsTheLogOldestFirst)
{
    const QDate today = QDate::currentDate();
    ASSERT_EQ(cli({"demo-data", "--db", db, "--masters", "2", "--orders-per-day", "3", "--clients", "20"}).code, 0);
    const CliRun all = cli({"audit", "--json", "--db", db});
    ASSERT_EQ(all.code, 0) << all.err.toStdString();
    EXPECT_TRUE(all.out.startsWith("{\"rows\": [\n  {\"moment\": \"")) << all.out.left(200).toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(all.out).object()["rows"].toArray();
    ASSERT_GT(rows.size(), 100);
    QString previous;
    int orders = 0;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        EXPECT_EQ(row.keys(), (QStringList{"action", "changes", "key", "moment", "table", "user", "workstation"}));
        const QString moment = row["moment"].toString();
        EXPECT_GE(moment, previous);
        EXPECT_GE(QDate::fromString(moment.left(10), Qt::ISODate), today.addDays(-29)) << moment.toStdString();
        previous = moment;
        orders += row["table"] == "ZPLAN" && row["action"] == "insert";
    }
    {
        Database base(db);
        EXPECT_LT(orders, SqlQuery::scalar(base, "select count(*) from ZPLAN").toInt() / 3);
        EXPECT_GT(orders, 0);
    }

    // One record's history, and money in roubles.
    const CliRun cash = cli({"audit", "--json", "--table", "skassa", "--from", today.addDays(-10).toString(Qt::ISODate),
                             "--to", today.toString(Qt::ISODate), "--db", db});
    ASSERT_EQ(cash.code, 0) << cash.err.toStdString();
    const QJsonArray cashRows = QJsonDocument::fromJson(cash.out).object()["rows"].toArray();
    ASSERT_FALSE(cashRows.isEmpty());
    const QJsonObject first = cashRows[0].toObject();
    EXPECT_EQ(first["table"], "SKASSA");
    const QJsonArray amount = first["changes"].toObject()["KassaSumma"].toArray();
    EXPECT_TRUE(amount[1].toDouble() > 0 && amount[1].toDouble() < 1000000) << amount[1].toDouble();
    EXPECT_EQ(first["changes"].toObject()["KassaData"].toArray()[1].toString().size(), 19);
    const QString key = QString::number(first["key"].toInteger());
    const CliRun record = cli({"audit", "--json", "--table", "SKASSA", "--key", key, "--user", first["user"].toString(), "--db", db});
    for (const QJsonValue &value : QJsonDocument::fromJson(record.out).object()["rows"].toArray())
        EXPECT_EQ(value.toObject()["key"].toInteger(), first["key"].toInteger());

    for (const QStringList &arguments : {QStringList{"audit"}, QStringList{"audit", "--json", "--table", "NOSUCH"},
                                         QStringList{"audit", "--json", "--key", "x"}}) {
        const CliRun refused = cli(arguments + QStringList{"--db", db});
        EXPECT_EQ(refused.code, 1) << arguments.join(' ').toStdString();
        EXPECT_FALSE(refused.err.isEmpty());
    }
}
