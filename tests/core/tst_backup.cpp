#include "core/backup.h"
#include "core/database_lock.h"
#include "core/db/audit_log.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "support/gtest_qt.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

qint64 cards(const QString &path)
{
    Database db(path, Database::Access::Read);
    return SqlQuery::scalar(db, "select count(*) from SKARTA").toLongLong();
}

void addCard(Database &db, const QString &name)
{
    SqlQuery::run(db, "insert into SKARTA (KARTANAME, KARTAPR) values (:n, 5)", {{"n", name}});
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

TEST(Backup, ACopyIsCheckedPrivateAndNeverReplacesAFile)
{
    TestDatabase t;
    addCard(t.db(), "Золотая");
    QTemporaryDir out;
    const QString copy = QDir(out.path()).filePath("copies/salon.db");
    Backup::write(t.db(), copy);
    EXPECT_EQ(cards(copy), 1);
    EXPECT_EQ(QFileInfo(copy).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    EXPECT_EQ(QFileInfo(QFileInfo(copy).absolutePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther), 0);
    EXPECT_THROW(Backup::write(t.db(), copy), DomainError);
    EXPECT_EQ(filesIn(QFileInfo(copy).absolutePath()), QStringList{"salon.db"});
}

TEST(Backup, ACopyThatFailsItsCheckLeavesNothing)
{
    QTemporaryDir dir;
    // Another program's database copies fine, but is no salon.
    const QString foreign = QDir(dir.path()).filePath("foreign.db");
    {
        Database db(foreign);
        SqlQuery::run(db, "create table notes (text)");
    }
    QTemporaryDir out;
    Database db(foreign);
    EXPECT_THROW(Backup::write(db, QDir(out.path()).filePath("copy.db")), DomainError);
    EXPECT_TRUE(filesIn(out.path()).isEmpty()) << filesIn(out.path()).join(' ').toStdString();
}

TEST(Backup, RotationKeepsSevenDaysAndFourWeeks)
{
    TestDatabase t;
    QTemporaryDir out;
    const QDate first(2026, 3, 2);   // a Monday
    for (int day = 0; day < 40; ++day)
        Backup::rotate(t.db(), out.path(), first.addDays(day), false);
    const QStringList files = filesIn(out.path());
    EXPECT_EQ(files.filter("day-").size(), 7);
    EXPECT_EQ(files.filter("week-").size(), 4);
    EXPECT_TRUE(files.contains("day-2026-04-10.db"));
    EXPECT_TRUE(files.contains("day-2026-04-04.db"));

    // A week's copy made together with the day's repeats it byte for byte.
    const auto bytes = [&](const char *name) {
        QFile file(QDir(out.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_FALSE(bytes("week-2026-W15.db").isEmpty());
    EXPECT_EQ(bytes("week-2026-W15.db"), bytes("day-2026-04-06.db"));
    EXPECT_NO_THROW(Backup::verify(QDir(out.path()).filePath("week-2026-W15.db")));

    // The day's copy is made once at start and brought up to date at the end.
    const QString today = QDir(out.path()).filePath("day-2026-04-10.db");
    addCard(t.db(), "Золотая");
    EXPECT_TRUE(Backup::rotate(t.db(), out.path(), QDate(2026, 4, 10), false).isEmpty());
    EXPECT_EQ(cards(today), 0);
    EXPECT_EQ(Backup::rotate(t.db(), out.path(), QDate(2026, 4, 10), true), QStringList{today});
    EXPECT_EQ(cards(today), 1);
}

// A start killed while copying leaves its temporary copy; the next copy run
// takes away those surely abandoned and nothing else of the folder.
TEST(Backup, RotationRemovesCopiesLeftHalfWritten)
{
    TestDatabase t;
    QTemporaryDir out;
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
    struct Leftover { const char *name; bool old; bool goes; };
    const Leftover files[] = {
        {"day-2026-04-09.db.aB3xYz.tmp", true, true},
        {"day-2026-04-09.db.aB3xYz.tmp-journal", true, true},
        {"week-2026-W15.db.Q1w2E3.tmp", true, true},
        {"week-2026-W15.db.Q1w2E3.tmp-wal", true, true},
        // Perhaps another program's copy being written right now.
        {"day-2026-04-10.db.k9L8m7.tmp", false, false},
        // Finished copies and files not of the copies.
        {"day-2026-04-08.db", true, false},
        {"week-2026-W14.db", true, false},
        {"notes.db.aB3xYz.tmp", true, false},
        {"day-2026-04-09.db.tmp", true, false},
        {"day-2026-04-09.db.aB3xYz.tmp.keep", true, false},
    };
    for (const Leftover &f : files) {
        QFile file(QDir(out.path()).filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a copy");
        file.flush();
        if (f.old) {
            ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
    }
    Backup::rotate(t.db(), out.path(), QDate(2026, 4, 10), false);
    const QStringList left = filesIn(out.path());
    for (const Leftover &f : files)
        EXPECT_EQ(left.contains(f.name), !f.goes) << f.name;
    EXPECT_TRUE(left.contains("day-2026-04-10.db"));
}

TEST(Backup, RestoreChecksTheCopyAndKeepsTheReplacedDatabase)
{
    TestDatabase t;
    QTemporaryDir out;
    const QString copy = QDir(out.path()).filePath("copy.db");
    Backup::write(t.db(), copy);
    addCard(t.db(), "Сделана после копии");

    const QString damaged = QDir(out.path()).filePath("damaged.db");
    QFile::copy(copy, damaged);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Pages 2 to 4, their headers and all: tables the salon reads.
        file.seek(4096);
        file.write(QByteArray(3 * 4096, '\x7f'));
    }
    for (const QString &bad : {damaged, QDir(out.path()).filePath("absent.db")})
        EXPECT_THROW(Backup::restore(bad, t.path()), DomainError) << bad.toStdString();
    EXPECT_EQ(cards(t.path()), 1);

    const QString aside = Backup::restore(copy, t.path());
    EXPECT_EQ(cards(t.path()), 0);
    EXPECT_EQ(cards(aside), 1);
}

// A salon that lost a table or a column is what `check` reports as broken:
// neither copied as a backup nor put in place of a sound salon.
TEST(Backup, ASalonMissingATableOrAColumnIsNeitherCopiedNorRestored)
{
    struct Damage { const char *sql; const char *named; };
    const Damage damages[] = {
        {"drop table ZPLAN", "ZPLAN"},
        {"alter table SCLIENT drop column CLIENTADRES", "SCLIENT.CLIENTADRES"},
        {"delete from SPARAM", "SPARAM"},
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.sql);
        QTemporaryDir out;
        {
            TestDatabase damaged;
            // Damaged as another program would: this connection's change-log
            // triggers name the column.
            AuditLog::withdraw(damaged.db());
            SqlQuery::run(damaged.db(), d.sql);
            try {
                Backup::write(damaged.db(), QDir(out.path()).filePath("copy.db"));
                ADD_FAILURE() << "backed up";
            } catch (const DomainError &e) {
                EXPECT_TRUE(e.message().contains(d.named)) << e.message().toStdString();
            }
            EXPECT_TRUE(filesIn(out.path()).isEmpty()) << filesIn(out.path()).join(' ').toStdString();
        }

        // The same damage in a copy: the sound salon stays as it was.
        TestDatabase sound;
        addCard(sound.db(), "Золотая");
        const QString copy = QDir(out.path()).filePath("copy.db");
        Backup::write(sound.db(), copy);
        {
            Database db(copy);
            AuditLog::withdraw(db);
            SqlQuery::run(db, d.sql);
        }
        const QByteArray before = bytesOf(sound.path());
        const QStringList beside = filesIn(sound.folder());
        EXPECT_THROW(Backup::restore(copy, sound.path()), DomainError);
        EXPECT_EQ(bytesOf(sound.path()), before);
        EXPECT_EQ(filesIn(sound.folder()), beside);
        EXPECT_EQ(cards(sound.path()), 1);
    }
}

// Another program's database is never put aside to make room for a salon.
TEST(Backup, RestoreLeavesAnotherProgramsFileAlone)
{
    TestDatabase t;
    QTemporaryDir out;
    const QString copy = QDir(out.path()).filePath("copy.db");
    Backup::write(t.db(), copy);
    const QString foreign = QDir(out.path()).filePath("notes.db");
    {
        Database db(foreign);
        SqlQuery::run(db, "create table notes (text)");
        SqlQuery::run(db, "PRAGMA application_id=1234");
    }
    const QByteArray before = bytesOf(foreign);
    EXPECT_THROW(Backup::restore(copy, foreign), DomainError);
    EXPECT_EQ(bytesOf(foreign), before);
    EXPECT_EQ(filesIn(out.path()), QStringList({"copy.db", "notes.db"}));
}

// The program's lock refuses a restore; a lock left by a program that is
// gone does not.
TEST(Backup, RestoreWaitsForNoProgram)
{
    TestDatabase t;
    QTemporaryDir out;
    const QString copy = QDir(out.path()).filePath("copy.db");
    Backup::write(t.db(), copy);
    {
        const DatabaseLock program(t.path());
        ASSERT_TRUE(program.held());
        try {
            Backup::restore(copy, t.path());
            ADD_FAILURE() << "restored under a running program";
        } catch (const DomainError &e) {
            EXPECT_TRUE(e.message().contains("используется другой программой")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::number(QCoreApplication::applicationPid()))) << e.message().toStdString();
        }
        EXPECT_TRUE(QDir(t.folder()).entryList({"*.replaced-*"}, QDir::Files).isEmpty());
    }
    // A lock file whose process has ended.
    {
        QFile stale(DatabaseLock::lockPath(t.path()));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("999999999\ntavrenix\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    EXPECT_FALSE(Backup::restore(copy, t.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DatabaseLock::lockPath(t.path())));
}
