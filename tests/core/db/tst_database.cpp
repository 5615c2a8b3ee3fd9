#include "core/data_module.h"
#include "core/db/audit_log.h"
#include "core/db/change_notice.h"
#include "core/db/engine.h"
#include "core/db/salon_check.h"
#include "core/db/schema.h"
#include "core/db/schema_state.h"
#include "core/db/sqlite_statements.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "core/money.h"
#include "core/password_hash.h"
#include "support/gtest_qt.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

qint64 count(Database &db, const QString &sql)
{
    return SqlQuery::scalar(db, sql).toLongLong();
}

// Writes the version a database says it holds: a file keeps it in its
// header, a server in a table of its own.
void setStoredVersion(Database &db, int version)
{
    if (Engine::onServer(db))
        SqlQuery::run(db, "update tavrenix_version set version = :v", {{"v", version}});
    else
        SqlQuery::run(db, QStringLiteral("PRAGMA user_version=%1").arg(version));
}

bool indexExists(Database &db, const QString &name)
{
    return SqlQuery::scalar(db, Engine::onServer(db) ? "select count(*) from pg_indexes where indexname = :n"
                                                     : "select count(*) from sqlite_master where name = :n",
                            {{"n", name}})
               .toInt()
        > 0;
}

} // namespace

TEST(Schema, EveryTableHasItsColumnsAndVersion)
{
    TestDatabase t;
    EXPECT_EQ(Schema::version(t.db()), Schema::currentVersion());
    for (const TableDef &table : Schema::tables()) {
        SqlQuery row(t.db(), QStringLiteral("select * from %1 where 1 = 0").arg(table.name));
        row.exec();
        QStringList names;
        for (int i = 0; i < row.columnCount(); ++i)
            names << row.columnName(i);
        ASSERT_EQ(names.size(), table.columns.size()) << table.name.toStdString();
        for (const ColumnDef &c : table.columns)
            EXPECT_TRUE(names.contains(c.name, Qt::CaseInsensitive)) << table.name.toStdString() << "." << c.name.toStdString();
    }
}

// Readers go on reading while a workstation writes.
TEST(Schema, AFileKeepsAWriteAheadLog)
{
    TestDatabase t;
    if (Engine::onServer(t.db()))
        GTEST_SKIP() << "a server keeps its own log; the setting is the file's";
    EXPECT_EQ(SqlQuery::scalar(t.db(), "PRAGMA journal_mode").toString(), "wal");
}

TEST(Schema, DefaultsThatInsertsRelyOn)
{
    TestDatabase t;
    SqlQuery::run(t.db(), "insert into ZSERVICE (kod_zplan, zakazname) values (5, 'Стрижка')");
    SqlQuery::run(t.db(), "insert into ZMATERIAL (kod_zplan, materialname) values (5, 'Шампунь')");
    SqlQuery::run(t.db(), "insert into SSMENA (kod_swork, smenaday) values (1, '2026-01-05')");
    SqlQuery::run(t.db(), "insert into SKASSA (KassaSumma) values (100)");
    // A booked line counts as performed until the completion mark says otherwise.
    EXPECT_EQ(count(t.db(), "select ch from ZSERVICE"), 1);
    EXPECT_EQ(count(t.db(), "select ch from ZMATERIAL"), 1);
    EXPECT_EQ(count(t.db(), "select poswidth from SSMENA"), 200);
    EXPECT_EQ(count(t.db(), "select kod_sclient + kod_zplan + kod_salary + KO from SKASSA"), 0);
    EXPECT_EQ(count(t.db(), "select count(*) from SKASSA where kod_sclient = 0 and KassaMoney = 0"), 1);
}

TEST(Schema, NewDatabaseSeed)
{
    TestDatabase t;
    EXPECT_EQ(count(t.db(), "select count(*) from SPARAM"), 1);
    EXPECT_EQ(count(t.db(), "select TIMEIND from SPARAM"), 900);
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select ArticleName from SARTICLE where Kod = 27 and ArticleType = 1").toString(),
              "Продажа абонементов");
    EXPECT_EQ(count(t.db(), "select count(*) from SARTICLE where ArticleType = 1 and ArticleName like 'Оплата услуг%'"), 1);
    EXPECT_EQ(count(t.db(), "select count(*) from SARTICLE where ArticleType = 0 and ArticleName = 'Оплата труда'"), 1);
    EXPECT_EQ(count(t.db(), "select count(*) from SSMENATYPE where TP in ('Б','О','К','Г','Д') and SMENANAME <> ''"), 5);

    const Dataset users = TDM(t.db()).open("dbUsers");
    ASSERT_EQ(users.rowCount(), 1);
    EXPECT_EQ(users.text(0, u"LOGIN"), "admin");
    EXPECT_EQ(users.text(0, u"PRAVA"), QString(91, '1'));
    // The list of users never carries the hashes; the table keeps them.
    EXPECT_EQ(users.indexOf(u"PASS"), -1);
    const QString stored = SqlQuery::scalar(t.db(), "select PASS from SUSER").toString();
    EXPECT_TRUE(PasswordHash::isHash(stored));
    EXPECT_TRUE(PasswordHash::verify("secret", stored));
    EXPECT_FALSE(PasswordHash::verify("Secret", stored));
}

TEST(Schema, NewerFileIsRefusedUntouched)
{
    TestDatabase t;
    setStoredVersion(t.db(), Schema::currentVersion() + 1);
    EXPECT_THROW(Schema::migrate(t.db()), DomainError);
    EXPECT_EQ(Schema::version(t.db()), Schema::currentVersion() + 1);
}

// An empty file, or another program's database, is no salon: upgrading it
// would make a salon nobody can log in to.
TEST(Schema, AFileWithoutASalonIsRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    const QString empty = QDir(dir.path()).filePath("empty.db");
    QFile(empty).open(QIODevice::WriteOnly);
    {
        Database db(empty);
        EXPECT_THROW(Schema::migrate(db), DomainError);
        EXPECT_EQ(count(db, "select count(*) from sqlite_master"), 0);
    }
    const QString text = QDir(dir.path()).filePath("notes.db");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    EXPECT_THROW(Database{text}, DbError);
    EXPECT_THROW((Database{text, Database::Access::Read}), DbError);
}

// A salon's file says whose it is. One made before it did is recognised by
// its tables and gets the mark when next opened for writing; a file marked
// by another program is no salon, whatever its tables are called.
TEST(Schema, ASalonFileCarriesItsMark)
{
    TestDatabase t;
    if (Engine::onServer(t.db()))
        GTEST_SKIP() << "a server database has no file header";
    const auto mark = [](const Database &db) { return SqlQuery::scalar(db, "PRAGMA application_id").toLongLong(); };
    EXPECT_EQ(mark(t.db()), SalonCheck::ApplicationId);

    SqlQuery::run(t.db(), "PRAGMA application_id=0");
    {
        Database reader(t.path(), Database::Access::Read);
        EXPECT_TRUE(SalonCheck::recognised(reader));
        EXPECT_NO_THROW(Schema::migrate(reader));
        EXPECT_EQ(mark(reader), 0);
    }
    Schema::migrate(t.db());
    EXPECT_EQ(mark(t.db()), SalonCheck::ApplicationId);

    SqlQuery::run(t.db(), "PRAGMA application_id=1234");
    EXPECT_FALSE(SalonCheck::recognised(t.db()));
    try {
        Schema::migrate(t.db());
        ADD_FAILURE() << "another program's file taken for a salon";
    } catch (const DomainError &e) {
        EXPECT_TRUE(e.message().contains("не является базой данных салона")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("обнов")) << e.message().toStdString();
    }
    EXPECT_EQ(mark(t.db()), 1234);
}

// The structure is read on either engine, each column by its name.
TEST(Schema, TheStructureOfASalonIsCheckedByName)
{
    TestDatabase t;
    EXPECT_EQ(SalonCheck::structureProblems(t.db()), QStringList());
    // As another program would: this connection's change-log triggers name the column.
    AuditLog::withdraw(t.db());
    SqlQuery::run(t.db(), "alter table SCLIENT drop column CLIENTADRES");
    EXPECT_EQ(SalonCheck::structureProblems(t.db()), QStringList{"Нет столбца SCLIENT.CLIENTADRES"});
}

// Read access looks at a salon without writing a byte of it.
TEST(Database, ReadAccessNeverWrites)
{
    TestDatabase t;
    SqlQuery::run(t.db(), "insert into SKARTA (KARTANAME, KARTAPR) values ('Золотая', 10)");
    // A file must not change by a byte, not even its header.
    const bool file = !Engine::onServer(t.db());
    QFile bytes(t.path());
    QByteArray before;
    if (file) {
        SqlQuery::run(t.db(), "PRAGMA wal_checkpoint(TRUNCATE)");
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        before = bytes.readAll();
        bytes.close();
    }
    {
        Database reader(t.path(), Database::Access::Read);
        EXPECT_TRUE(reader.readOnly());
        EXPECT_EQ(count(reader, "select count(*) from SKARTA"), 1);
        EXPECT_THROW(SqlQuery::run(reader, "delete from SKARTA"), DbError);
        EXPECT_THROW(setStoredVersion(reader, Schema::currentVersion() - 1), DbError);
    }
    EXPECT_EQ(count(t.db(), "select count(*) from SKARTA"), 1);
    EXPECT_EQ(Schema::version(t.db()), Schema::currentVersion());
    if (file) {
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        EXPECT_EQ(bytes.readAll(), before);
    }
}

// A salon file nobody has open is looked at without leaving a -wal or -shm
// beside it, and still without writing a byte of it.
TEST(Database, ReadingAClosedFileLeavesItsFolderAsItWas)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("Tavrenix.db");
    {
        Database writer(path);
        SqlQuery::run(writer, "create table SKARTA (KARTANAME text)");
        SqlQuery::run(writer, "insert into SKARTA values ('Золотая')");
    }
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files, QStringList{"Tavrenix.db"});
    QFile bytes(path);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const QByteArray before = bytes.readAll();
    bytes.close();
    {
        Database reader(path, Database::Access::Read);
        EXPECT_TRUE(reader.readOnly());
        EXPECT_EQ(count(reader, "select count(*) from SKARTA"), 1);
        EXPECT_THROW(SqlQuery::run(reader, "delete from SKARTA"), DbError);
        EXPECT_THROW(SqlQuery::run(reader, "PRAGMA user_version=7"), DbError);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes.readAll(), before);
    bytes.close();

    // A writer that comes while the file is read writes safely, and the
    // reader sees what it wrote.
    {
        Database reader(path, Database::Access::Read);
        Database writer(path);
        SqlQuery::run(writer, "insert into SKARTA values ('Серебряная')");
        EXPECT_EQ(count(reader, "select count(*) from SKARTA"), 2);
    }
    Database after(path, Database::Access::Read);
    EXPECT_EQ(count(after, "select count(*) from SKARTA"), 2);
}

TEST(Transaction, RollsBackAWholeCommandAndNests)
{
    TestDatabase t;
    const qint64 before = count(t.db(), "select count(*) from SKARTA");
    try {
        Transaction outer(t.db());
        SqlQuery::run(t.db(), "insert into SKARTA (KARTANAME, KARTAPR) values ('Золотая', 10)");
        {
            Transaction inner(t.db());
            SqlQuery::run(t.db(), "insert into SKARTA (KARTANAME, KARTAPR) values ('Серебряная', 5)");
            inner.commit();
        }
        SqlQuery::run(t.db(), "insert into NO_SUCH_TABLE values (1)");
        outer.commit();
    } catch (const DbError &) {
    }
    EXPECT_EQ(count(t.db(), "select count(*) from SKARTA"), before);
    EXPECT_EQ(t.db().transactionDepth(), 0);

    {
        Transaction outer(t.db());
        SqlQuery::run(t.db(), "insert into SKARTA (KARTANAME, KARTAPR) values ('Золотая', 10)");
        {
            Transaction inner(t.db());   // left without commit: only its own work goes
            SqlQuery::run(t.db(), "insert into SKARTA (KARTANAME, KARTAPR) values ('Серебряная', 5)");
        }
        outer.commit();
    }
    EXPECT_EQ(count(t.db(), "select count(*) from SKARTA"), before + 1);
}

TEST(ChangeNotice, AnnouncesWhatLandedOnceAndNothingRolledBack)
{
    TestDatabase t;
    QList<QSet<QString>> notices;
    QObject::connect(&t.db().changes(), &ChangeNotice::tablesChanged,
                     [&](const QSet<QString> &tables) { notices << tables; });

    {
        Transaction command(t.db());
        SqlQuery::run(t.db(), "insert into SKARTA (KARTANAME, KARTAPR) values ('Золотая', 10)");
        SqlQuery::run(t.db(), "update sparam set CLIENTNOMER = 7");
        {
            Transaction inner(t.db());
            SqlQuery::run(t.db(), "insert into SKASSA (KassaSumma) values (1)");
            inner.commit();
        }
        EXPECT_TRUE(notices.isEmpty());   // nothing is announced before it lands
        command.commit();
    }
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], (QSet<QString>{"SKARTA", "SPARAM", "SKASSA"}));

    {
        Transaction refused(t.db());
        SqlQuery::run(t.db(), "delete from SKARTA");
    }
    SqlQuery::scalar(t.db(), "select count(*) from SKARTA");
    EXPECT_EQ(notices.size(), 1);

    // A statement outside any transaction lands by itself.
    SqlQuery::run(t.db(), "delete from SKARTA");
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[1], QSet<QString>{"SKARTA"});

    // Deleting row by row must not cancel a change of the schema itself.
    SqlQuery::run(t.db(), "create index probe on SKARTA (KARTAPR)");
    SqlQuery::run(t.db(), "drop index probe");
    EXPECT_FALSE(indexExists(t.db(), "probe"));
    // Nor a table dropped: the drop asks about a delete of the table too.
    SqlQuery::run(t.db(), "create table probe (x integer)");
    SqlQuery::run(t.db(), "insert into probe (x) values (1)");
    SqlQuery::run(t.db(), "drop table probe");
    EXPECT_THROW(SqlQuery::scalar(t.db(), "select count(*) from probe"), DbError);
    // And a delete after it still goes row by row, announced.
    SqlQuery::run(t.db(), "insert into SKARTA (KARTANAME, KARTAPR) values ('Серебряная', 5)");
    const qsizetype before = notices.size();
    SqlQuery::run(t.db(), "delete from SKARTA");
    ASSERT_EQ(notices.size(), before + 1);
    EXPECT_EQ(notices.last(), QSet<QString>{"SKARTA"});
}

TEST(Sql, KeysComeFromTheInsertAndAreNeverReused)
{
    TestDatabase t;
    const qint64 first = SqlQuery(t.db(), "insert into SKARTA (KARTANAME) values ('А')").insert();
    SqlQuery::run(t.db(), "delete from SKARTA where KOD = :k", {{"k", first}});
    const qint64 second = SqlQuery(t.db(), "insert into SKARTA (KARTANAME) values ('Б')").insert();
    EXPECT_GT(second, first);
}

TEST(Sql, TextMatchingIgnoresCaseInEveryAlphabet)
{
    TestDatabase t;
    for (const char *name : {"Иванова Анна", "ЁЛКИНА Ольга", "Smith John", "Петрова 100%"})
        SqlQuery::run(t.db(), "insert into SCLIENT (CLIENTFIO) values (:n)", {{"n", QString::fromUtf8(name)}});
    struct Case { const char *pattern; qint64 expected; };
    const Case cases[] = {
        {"иванова%", 1}, {"%АННА", 1}, {"ёлкина%", 1}, {"SMITH%", 1}, {"%ов%", 2},
        {"_ванова анна", 1}, {"иванов", 0}, {"%", 4}, {"петрова 100\\%", 1}, {"петрова 1\\%", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(count(t.db(), QStringLiteral("select count(*) from SCLIENT where CLIENTFIO like :p escape '\\'")
                                    .replace(":p", "'" + QString::fromUtf8(c.pattern) + "'")),
                  c.expected)
            << c.pattern;
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select upper('иванова')").toString(), "ИВАНОВА");
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select lower('ЁЛКИНА')").toString(), "ёлкина");
    EXPECT_EQ(count(t.db(), "select count(*) from SCLIENT where upper(CLIENTFIO) = upper('иванова анна')"), 1);

    // Equality and grouping through the caseless collation.
    const QString name = Dialect::caseless("CLIENTFIO");
    EXPECT_EQ(count(t.db(), "select count(*) from SCLIENT where " + name + " = 'ИВАНОВА анна'"), 1);
    EXPECT_EQ(count(t.db(), "select count(*) from SCLIENT where " + name + " = 'иванова'"), 0);
    SqlQuery::run(t.db(), "insert into SCLIENT (CLIENTFIO) values ('иванова АННА')");
    EXPECT_EQ(count(t.db(), "select count(*) from (select 1 from SCLIENT group by " + name + ") spellings"), 4);
}

TEST(Sql, RepeatedNamedParameterBindsOnce)
{
    TestDatabase t;
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select :x + :x * 2", {{"x", 5}}).toInt(), 15);
}

// A statement let go is kept prepared for the next reader of its text; it
// comes back with no values bound, holding no read of the file, and follows
// a change of the table it reads.
TEST(Sql, AStatementLetGoIsKeptAndComesBackClean)
{
    TestDatabase t;
    if (Engine::onServer(t.db()))
        GTEST_SKIP() << "a server connection keeps its statements on the server (PgStatementCache)";
    SqliteStatements &kept = t.db().statements();
    const QString text = "select :x as x";
    const int before = kept.kept();
    EXPECT_EQ(SqlQuery::scalar(t.db(), text, {{"x", 7}}).toInt(), 7);
    EXPECT_EQ(kept.kept(), before + 1);
    // Taken back, not prepared again, and without the last reader's value.
    {
        SqlQuery again(t.db(), text);
        EXPECT_EQ(kept.kept(), before);
        again.exec();
        ASSERT_TRUE(again.next());
        EXPECT_TRUE(again.value("x").isNull());
    }
    EXPECT_EQ(kept.kept(), before + 1);

    // Two readers of one text at once each read their own rows.
    for (const char *name : {"А", "Б", "В"})
        SqlQuery::run(t.db(), "insert into SKARTA (KARTANAME) values (:n)", {{"n", QString::fromUtf8(name)}});
    const QString cards = "select KARTANAME from SKARTA where KARTANAME >= :from order by KARTANAME";
    SqlQuery outer(t.db(), cards);
    outer.bind("from", "А").exec();
    QStringList pairs;
    while (outer.next()) {
        SqlQuery inner(t.db(), cards);
        inner.bind("from", outer.value("KARTANAME")).exec();
        while (inner.next())
            pairs << outer.value("KARTANAME").toString() + inner.value("KARTANAME").toString();
    }
    EXPECT_EQ(pairs, QStringList({"АА", "АБ", "АВ", "ББ", "БВ", "ВВ"}));

    // A reader let go after its first row leaves no read open behind it: a
    // write by another connection shows at the next reading.
    {
        SqlQuery first(t.db(), "select KARTANAME from SKARTA order by KARTANAME");
        first.exec();
        ASSERT_TRUE(first.next());
    }
    {
        Database other(t.path());
        SqlQuery::run(other, "insert into SKARTA (KARTANAME) values ('Г')");
    }
    EXPECT_EQ(count(t.db(), "select count(*) from SKARTA where KARTANAME in ('А', 'Б', 'В', 'Г')"), 4);
    {
        SqlQuery first(t.db(), "select KARTANAME from SKARTA order by KARTANAME");
        first.exec();
        QStringList names;
        while (first.next())
            names << first.value("KARTANAME").toString();
        EXPECT_TRUE(names.contains("Г"));
    }

    // A kept statement reads a column added since it was prepared.
    const QString all = "select * from SKARTA where KARTANAME = 'А'";
    SqlQuery::scalar(t.db(), all);
    SqlQuery::run(t.db(), "alter table SKARTA add column extra INTEGER default 5");
    SqlQuery added(t.db(), all);
    added.exec();
    ASSERT_TRUE(added.next());
    EXPECT_EQ(added.value("extra").toInt(), 5);
}

TEST(Sql, KeptStatementsStartAfreshPastTheirLimit)
{
    TestDatabase t;
    if (Engine::onServer(t.db()))
        GTEST_SKIP() << "a file connection's cache";
    SqliteStatements &kept = t.db().statements();
    kept.keepAtMost(3);
    EXPECT_LE(kept.kept(), 3);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(SqlQuery::scalar(t.db(), QStringLiteral("select %1").arg(i)).toInt(), i);
        EXPECT_LE(kept.kept(), 3);
    }
    kept.keepAtMost(0);
    EXPECT_EQ(kept.kept(), 0);
    SqlQuery::scalar(t.db(), "select 1");
    EXPECT_EQ(kept.kept(), 0);
}

TEST(DataModule, MonthNamesAndUnknownDataset)
{
    EXPECT_EQ(TDM::month(1), "Январь");
    EXPECT_EQ(TDM::month(12), "Декабрь");
    EXPECT_EQ(TDM::month(0), "");
    EXPECT_EQ(TDM::month(13), "");
    TestDatabase t;
    try {
        TDM(t.db()).open("dbNoSuch");
        FAIL();
    } catch (const DomainError &e) {
        EXPECT_TRUE(e.message().contains("dbNoSuch"));
    }
}

TEST(Sql, MoneyPercentRoundsLikeMoney)
{
    TestDatabase t;
    struct Case { qint64 amount; double percent; };
    // Halves either way of zero; a percent with more than millionths; and
    // amounts and percents either side of where the server's bigint
    // arithmetic gives way to numeric.
    const Case cases[] = {{12345, 10}, {12355, 10}, {-12345, 10}, {33333, 12.5}, {5, 50}, {15, 50}, {1000000, 0},
                          {-5, 50}, {-15, 50}, {25, 10}, {-25, 10}, {35, 10}, {-35, 10}, {7, 33.3333333},
                          {-7, 33.3333333}, {1000000, 0.0000125}, {1000000, -0.0000125}, {3999999999, 999.999},
                          {4000000000, 50}, {-4000000000, 50}, {123456789, 1000}, {123456789, -1000},
                          {1000000000000, 250}, {-1000000000000, 12.5}, {150000000, 17.5}};
    for (const Case &c : cases)
        EXPECT_EQ(SqlQuery::scalar(t.db(), "select money_percent(:a, :p)", {{"a", c.amount}, {"p", c.percent}}).toLongLong(),
                  Money::fromUnits(c.amount).percent(Percent::fromNumber(c.percent)).units())
            << c.amount << " " << c.percent;
    EXPECT_TRUE(SqlQuery::scalar(t.db(), "select money_percent(null, 10)").isNull());
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select money_percent(10000, null)").toLongLong(), 0);
}

// A server database made by an older program holds the percent function
// with a subquery, which the planner cannot put into the query and runs
// once a line: its owner's next connection puts the inlined form in place.
TEST(Sql, AnOlderPercentFunctionIsReplacedByOneThePlannerInlines)
{
    TestDatabase t;
    if (!Engine::onServer(t.db()))
        GTEST_SKIP() << "a file's function is the program's own";
    // With a subquery; and without one, but all in numeric, which the
    // planner inlines yet works out slowly.
    const char *older[] = {
        " $$ SELECT q::bigint FROM (SELECT round(amount * percent / 100) AS q) AS p $$",
        " $$ SELECT round(amount * round(CAST(COALESCE(percent, 0) * 1000000 AS numeric)) / 100000000)::bigint $$",
    };
    for (const char *body : older) {
        SqlQuery::run(t.db(), QStringLiteral("CREATE OR REPLACE FUNCTION money_percent(amount numeric, percent double precision)"
                                             " RETURNS bigint LANGUAGE sql IMMUTABLE AS") + QLatin1String(body));
        Database again(t.db().filePath());
        EXPECT_FALSE(SqlQuery::scalar(again, "select prosrc ilike '%from%' from pg_proc where proname = 'money_percent'").toBool());
        EXPECT_TRUE(SqlQuery::scalar(again, "select prosrc ilike '%abs(amount) < 4000000000%' from pg_proc where proname = 'money_percent'").toBool());
        EXPECT_EQ(SqlQuery::scalar(again, "select money_percent(15, 50)").toLongLong(), 8);
        EXPECT_EQ(SqlQuery::scalar(again, "select money_percent(5, 50)").toLongLong(), 2);
    }
}
