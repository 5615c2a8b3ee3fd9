#include "support/gtest_qt.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    process.waitForFinished(120000);
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

class Cli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = QDir(dir.path()).filePath("Tavrenix.db");
        ASSERT_EQ(cli({"init-db", "--db", db, "--admin", "Администратор", "--password", "1"}).code, 0);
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

TEST_F(Cli, RefusalsNameWhatIsWrong)
{
    struct Case { QStringList arguments; const char *named; };
    const Case cases[] = {
        {{"dataset", "dbNoSuch"}, "dbNoSuch"},
        {{"dataset", "dbParam", "--param", "bogus=1"}, "bogus"},
        {{"init-db"}, "уже существует"},
        {{"backup"}, "--to"},
    };
    for (const Case &c : cases) {
        const CliRun run = cli(c.arguments + QStringList{"--db", db});
        EXPECT_EQ(run.code, 1) << c.named;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.named))) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << "one line: " << run.err.toStdString();
    }
    EXPECT_EQ(cli({"no-such-command"}).code, 2);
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

    const QString copy = QDir(dir.path()).filePath("copy.db");
    ASSERT_EQ(cli({"backup", "--db", db, "--to", copy}).code, 0);
    const CliRun copied = cli({"check", "--db", copy});
    EXPECT_EQ(QJsonDocument::fromJson(copied.out).object()["rows"], report["rows"]);
    // A second demo on the same salon would double its history: refused.
    EXPECT_EQ(cli({"demo-data", "--db", db}).code, 1);
}
