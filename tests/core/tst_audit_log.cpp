/*
 * Exercises the change log: every insert, update and delete, whether made through Record or plain
 * SQL, must leave one entry naming the table, the row's key, the user, the workstation and the
 * moment, with a before-and-after pair per changed column. A rolled-back transaction leaves no
 * entry, and a password shows up as changed without its values. The connection carries who writes
 * and when, and a Pause stops recording. Reads filter by period, user, table and record, and an
 * upgrade adds the log and its right. Each test takes the log's highest kod first and reads only
 * what was written above it.
 */
#include "core/db/audit_log.h"

#include "core/data_module.h"
#include "core/db/database.h"
#include "core/db/engine.h"
#include "core/db/record_writer.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/user_directory.h"
#include "core/errors.h"
#include "core/rights.h"

#include "support/gtest_qt.h"
#include "support/schema_rollback.h"
#include "support/test_database.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// coalesce gives 0 on an empty log, so since(db, 0) keeps every entry.
qint64 lastLogKey(const Database &db)
{
    return SqlQuery::scalar(db, "select coalesce(max(kod), 0) from AUDITLOG").toLongLong();
}

// The entries written after `since`, in the order they were written
// (the log lists by moment, and a test may date writes as it likes).
QList<AuditLog::Entry> since(const Database &db, qint64 since)
{
    // An empty filter reads the whole log, so the cut at `since` is made here instead.
    QList<AuditLog::Entry> entries;
    for (const AuditLog::Entry &e : AuditLog::read(db, {}))
        if (e.kod > since)
            entries << e;
    // Sorting by kod keeps write order even when moments disagree: in the connection test the
    // second entry is dated 2026-02-03, which would otherwise put it before the first.
    std::sort(entries.begin(), entries.end(), [](const AuditLog::Entry &a, const AuditLog::Entry &b) { return a.kod < b.kod; });
    return entries;
}

QJsonObject changesOf(const AuditLog::Entry &e)
{
    // The "changes" object maps each column to [before, after], with null on the side that has no
    // value: before for an insert, after for a delete.
    return AuditLog::json(e).value("changes").toObject();
}

} // namespace

// One row written, changed and removed: each write is one entry naming
// the row, and its columns read as `dataset` prints them.
TEST(AuditLog, RecordsEachWriteWithItsValuesBeforeAndAfter)
{
    TestDatabase t;
    Database &db = t.db();
    // The user is set on the connection, so every write below carries it.
    AuditLog::setUser(db, QStringLiteral("Мастер Анна"));
    const qint64 mark = lastLogKey(db);
    qint64 kod = 0;
    {
        // The three writes share one transaction, and their entries only count once it commits.
        Transaction transaction(db);
        // The insert returns the new row's kod, which every entry must name. Five columns are set,
        // so the insert entry holds five pairs.
        kod = Record<"BONUSWORK">()
                  .set("kod_swork", qint64(3))
                  .set("BonusData", QDate(2026, 3, 14))
                  .set("BonusSumma", Money::fromRoubles(1500))
                  .set("BonusPrim", QStringLiteral("За март"))
                  .set("Shtraf", false)
                  .insert(db);
        // 12345678 units reads back as 1234.5678, so a unit is a ten-thousandth of a rouble.
        // fromRoubles(1500) likewise reads as 1500.0.
        Record<"BONUSWORK">().set("BonusSumma", Money::fromUnits(12345678)).set("Shtraf", true).update(db, kod);
        // An update that changes nothing is no change.
        Record<"BONUSWORK">().set("BonusPrim", QStringLiteral("За март")).update(db, kod);
        // A delete made in plain SQL, bypassing Record, is still recorded.
        SqlQuery::run(db, "delete from BONUSWORK where Kod = :k", {{"k", kod}});
        transaction.commit();
    }

    const QList<AuditLog::Entry> entries = since(db, mark);
    // Three entries, not four: the update that rewrote BonusPrim with its own value left none.
    ASSERT_EQ(entries.size(), 3);
    for (const AuditLog::Entry &e : entries) {
        EXPECT_EQ(e.table, "BONUSWORK");
        EXPECT_EQ(e.key, kod);
        EXPECT_EQ(e.user, "Мастер Анна");
        EXPECT_FALSE(e.workstation.isEmpty());
        // No moment was set on this connection, so entries are stamped with the time of writing.
        EXPECT_LE(qAbs(e.moment.secsTo(QDateTime::currentDateTime())), 60);
    }
    EXPECT_EQ(entries[0].action, "insert");
    EXPECT_EQ(changesOf(entries[0]),
              (QJsonObject{{"kod_swork", QJsonArray{QJsonValue::Null, 3}},
                           {"BonusData", QJsonArray{QJsonValue::Null, "2026-03-14"}},
                           {"BonusSumma", QJsonArray{QJsonValue::Null, 1500.0}},
                           {"BonusPrim", QJsonArray{QJsonValue::Null, "За март"}},
                           {"Shtraf", QJsonArray{QJsonValue::Null, false}}}));
    EXPECT_EQ(entries[1].action, "update");
    EXPECT_EQ(changesOf(entries[1]), (QJsonObject{{"BonusSumma", QJsonArray{1500.0, 1234.5678}},
                                                  {"Shtraf", QJsonArray{false, true}}}));
    EXPECT_EQ(entries[2].action, "delete");
    EXPECT_EQ(changesOf(entries[2]).value("BonusPrim"), (QJsonArray{"За март", QJsonValue::Null}));
    // A delete lists every column it had, with null after.
    EXPECT_EQ(changesOf(entries[2]).size(), 5);
}

TEST(AuditLog, ACommandRolledBackLeavesNoEntry)
{
    TestDatabase t;
    const qint64 mark = lastLogKey(t.db());
    {
        Transaction transaction(t.db());
        // The transaction ends without commit, so its insert and the insert's entry are rolled
        // back together.
        Record<"SKARTA">().setText("KARTANAME", QStringLiteral("Золотая")).insert(t.db());
    }
    EXPECT_TRUE(since(t.db(), mark).isEmpty());
}

// The hash would let anyone who reads the log try passwords against it.
TEST(AuditLog, APasswordChangeShowsWithoutItsValues)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 mark = lastLogKey(db);
    // A rights string of all '0', of the required length.
    const QString prava(RightsString::length, '0');
    const qint64 kod = UserDirectory::add(db, {QStringLiteral("Ольга"), QStringLiteral("olga"), QStringLiteral("тайна"), prava});
    UserDirectory::edit(db, kod, {QStringLiteral("Ольга"), QStringLiteral("olga"), QStringLiteral("другая"), prava});
    // An empty password leaves PASS unchanged, so this entry holds only the name change.
    UserDirectory::edit(db, kod, {QStringLiteral("Ольга Петровна"), QStringLiteral("olga"), QString(), prava});

    const QList<AuditLog::Entry> entries = since(db, mark);
    ASSERT_EQ(entries.size(), 3);
    // On the insert too, PASS appears with both values replaced by null.
    EXPECT_EQ(changesOf(entries[0]).value("PASS"), (QJsonArray{QJsonValue::Null, QJsonValue::Null}));
    EXPECT_EQ(changesOf(entries[1]), (QJsonObject{{"PASS", QJsonArray{QJsonValue::Null, QJsonValue::Null}}}));
    // The hidden flag is what turns the values into nulls in the JSON.
    EXPECT_TRUE(entries[1].changes.at(0).hidden);
    EXPECT_FALSE(changesOf(entries[2]).contains("PASS"));
    const QString hash = SqlQuery::scalar(db, "select PASS from SUSER where Kod = :k", {{"k", kod}}).toString();
    // Searches the raw log for the first 20 characters of the stored hash. No entry may contain
    // them.
    EXPECT_EQ(SqlQuery::scalar(db, "select count(*) from AUDITLOG where changes like :h", {{"h", QString("%" + hash.left(20) + "%")}}).toInt(), 0);
}

// Who writes belongs to the connection; a paused connection writes unrecorded.
TEST(AuditLog, TheConnectionNamesWhoWritesAndMayPause)
{
    TestDatabase t;
    Database &db = t.db();
    // Each card is committed in its own transaction, giving one entry per card.
    auto addCard = [&](const QString &name) {
        Transaction transaction(db);
        Record<"SKARTA">().setText("KARTANAME", name).insert(db);
        transaction.commit();
    };
    const qint64 mark = lastLogKey(db);
    addCard(QStringLiteral("Системная"));
    AuditLog::setUser(db, AuditLog::onlineBookingUser());
    // A fixed moment stamps entries with it instead of the current time.
    AuditLog::setMoment(db, QDateTime(QDate(2026, 2, 3), QTime(9, 0)));
    addCard(QStringLiteral("С сайта"));
    AuditLog::setMoment(db, {});
    {
        // Writes made while the Pause object lives are not recorded. Once it leaves scope, the
        // next card is recorded again, so three entries remain.
        AuditLog::Pause pause(db);
        addCard(QStringLiteral("Не записана"));
    }
    addCard(QStringLiteral("Снова записана"));

    const QList<AuditLog::Entry> entries = since(db, mark);
    ASSERT_EQ(entries.size(), 3);
    // A connection with no user set records as the system user.
    EXPECT_EQ(entries[0].user, AuditLog::systemUser());
    EXPECT_EQ(entries[0].moment.date(), QDate::currentDate());
    EXPECT_EQ(entries[1].user, "Онлайн-запись");
    EXPECT_EQ(entries[1].moment, QDateTime(QDate(2026, 2, 3), QTime(9, 0)));
    EXPECT_EQ(changesOf(entries[2]).value("KARTANAME"), (QJsonArray{QJsonValue::Null, "Снова записана"}));
}

TEST(AuditLog, ReadsByPeriodUserTableAndRecord)
{
    TestDatabase t;
    Database &db = t.db();
    struct Write { const char *user; QDate day; const char *card; };
    const Write writes[] = {{"Анна", {2026, 1, 10}, "Первая"}, {"Борис", {2026, 1, 11}, "Вторая"}, {"Анна", {2026, 1, 12}, "Третья"}};
    QList<qint64> keys;
    for (const Write &w : writes) {
        AuditLog::setUser(db, QString::fromUtf8(w.user));
        // Each write is dated 10:00 on its own day: the 10th, 11th and 12th of January.
        AuditLog::setMoment(db, QDateTime(w.day, QTime(10, 0)));
        Transaction transaction(db);
        keys << Record<"SKARTA">().setText("KARTANAME", QString::fromUtf8(w.card)).insert(db);
        transaction.commit();
    }
    auto cards = [&](AuditLog::Filter filter) {
        // The default table is given in lower case while entries name SKARTA, so the table filter
        // ignores case.
        filter.table = filter.table.isEmpty() ? QStringLiteral("skarta") : filter.table;
        QStringList names;
        for (const AuditLog::Entry &e : AuditLog::read(db, filter))
            names << changesOf(e).value("KARTANAME").toArray().at(1).toString();
        return names.join(',');
    };
    struct Case { const char *what; AuditLog::Filter filter; const char *expected; };
    // "to a day" keeps Boris's entry at 10:00 on the 11th, so the end date covers that whole day.
    const Case cases[] = {
        {"all, oldest first", {}, "Первая,Вторая,Третья"},
        {"newest first", {.newestFirst = true}, "Третья,Вторая,Первая"},
        {"from a day", {.from = {2026, 1, 11}}, "Вторая,Третья"},
        {"to a day, whole", {.to = {2026, 1, 11}}, "Первая,Вторая"},
        {"one user", {.user = "Анна"}, "Первая,Третья"},
        {"one record", {.key = keys[1]}, "Вторая"},
        {"another table", {.table = "SCLIENT"}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cards(c.filter), QString::fromUtf8(c.expected)) << c.what;
    // An unknown table name throws rather than reading nothing.
    EXPECT_THROW(AuditLog::read(db, {.table = "NOSUCH"}), DomainError);
    EXPECT_TRUE(AuditLog::users(db).contains("Борис"));

    // The window's dataset: the same entries, newest first, in captions.
    TDM dm(db);
    // The window's dataset takes the period and user as named parameters. Only Boris's card falls
    // in January.
    const Dataset rows = dm.open("dbAuditLog", {{"dtstart", QDate(2026, 1, 1)}, {"dtend", QDate(2026, 1, 31)}, {"username", "Борис"}});
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.text(0, u"calcTable"), "Дисконтные карты");
    EXPECT_EQ(rows.text(0, u"calcAction"), "Добавление");
    // The changes caption uses the column's caption and shows an empty before as a dash.
    EXPECT_TRUE(rows.text(0, u"calcChanges").contains("Карта: — → Вторая")) << rows.text(0, u"calcChanges").toStdString();
}

// A salon of the version before the log gets it at its upgrade, and its
// administrators the right to see it; other users do not.
TEST(AuditLog, AnUpgradeBringsTheLogAndTheAdministratorsRight)
{
    TestDatabase t;
    // The test rolls back and reopens a database file, which a server connection has no use for.
    if (Engine::onServer(t.db()))
        GTEST_SKIP() << "a file's upgrade";
    // The 1-based position of the right to view the log within each user's rights string.
    const int position = RightsString::find("fmMain", "ZurnalIzmeneniyPrava")->position;
    // The clerk holds every right except one character, so a right granted to all users would show
    // up below.
    QString clerk(RightsString::length, '1');
    clerk[44] = '0';
    const qint64 clerkKod = UserDirectory::add(t.db(), {QStringLiteral("Кассир"), QString(), QString(), clerk});
    {
        // A separate connection on the same file takes the salon back before the log existed.
        Database older(t.path());
        Transaction transaction(older);
        // Puts '0' at the 63rd character of every user's PRAVA, keeping the rest and the length.
        SqlQuery::run(older, "update SUSER set PRAVA = substr(PRAVA, 1, 62) || '0' || substr(PRAVA, 64)");
        // Rolls the schema back to the version just before AUDITLOG appeared.
        takeSchemaBackTo(older, Schema::table("AUDITLOG")->since - 1);
        transaction.commit();
    }
    Database upgraded(t.path());
    // Upgrading on a fresh connection is what the test relies on to create the log and grant the
    // right.
    Schema::migrate(upgraded);
    auto rightOf = [&](const QString &where) {
        // substr counts from 1, as the position does.
        return SqlQuery::scalar(upgraded, "select substr(PRAVA, :p, 1) from SUSER where " + where, {{"p", position}}).toString();
    };
    EXPECT_EQ(rightOf("LOGIN = 'admin'"), "1");
    EXPECT_EQ(rightOf(QStringLiteral("Kod = %1").arg(clerkKod)), "0");
    // The connection that upgraded records at once.
    const qint64 mark = lastLogKey(upgraded);
    {
        Transaction transaction(upgraded);
        Record<"SKARTA">().setText("KARTANAME", QStringLiteral("После обновления")).insert(upgraded);
        transaction.commit();
    }
    // No user or moment was set on this connection, yet its first write after the upgrade is
    // recorded.
    EXPECT_EQ(since(upgraded, mark).size(), 1);
}
