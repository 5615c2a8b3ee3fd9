/*
 * Tests the typed write and read path: Record<"T"> builds an insert or an update from named, typed
 * values, Row<"T"> reads a query's current row back by column name, and RecordWriter refuses
 * unknown tables and columns, wrong kinds and text a column cannot keep. Each value is checked
 * both through the typed readers and as the raw stored value, since money, percents, dates and
 * durations are kept at column-specific scales. The database may be a file or a server, so
 * storedType maps each engine's type name onto one vocabulary before comparing.
 */
#include "core/db/dataset.h"
#include "core/db/engine.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/order_state.h"
#include "support/gtest_qt.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

// The table and key column are spliced into the SQL text; only the key is bound. The dataset is
// named after the table.
Dataset readRow(Database &db, const QString &table, const QString &keyColumn, qint64 key)
{
    SqlQuery query(db, QStringLiteral("select * from %1 where %2 = :key").arg(table, keyColumn));
    query.bind("key", key);
    query.exec();
    return Dataset::read(query, {table});
}

// "integer" or "real": the file keeps each value's own type, which the
// writer must get right; a server keeps the column's, named its own way.
QString storedType(Database &db, const QString &table, const QString &column, qint64 key)
{
    // SWORK is keyed by ID; every other table this helper is used for is keyed by kod.
    const QString keyColumn = table == "SWORK" ? "ID" : "kod";
    const bool server = Engine::onServer(db);
    const QString typeOf = server ? QStringLiteral("pg_typeof(%1)::text") : QStringLiteral("typeof(%1)");
    const QString type = SqlQuery::scalar(db, QStringLiteral("select %1 from %2 where %3 = :key")
                                                  .arg(typeOf.arg(column), table, keyColumn),
                                          {{"key", key}})
                             .toString();
    if (!server)
        return type;
    // Server names are mapped to the file's: bigint and integer become "integer", double precision
    // becomes "real", anything else passes through.
    return type == "bigint" || type == "integer" ? "integer" : type == "double precision" ? "real" : type;
}

} // namespace

TEST(RecordWriter, EveryKindIsStoredAsItsColumnKeepsItAndReadsBack)
{
    TestDatabase t;
    const QDate day(2026, 3, 12);
    const QDateTime moment(day, QTime(14, 30, 5));
    const qint64 work = Record<"SWORK">()
                            .set("WORKNAME", QStringLiteral("Иванова Анна"))
                            .set("tabnomerint", 7)
                            .set("DATAIN", day)
                            .set("DATAOUT", QDate())
                            .set("OUTB", true)
                            .set("SALARY", Money::fromUnits(123456789))
                            .set("PR", Percent::fromNumber(12.5))   // whole percents: halves to even
                            .insert(t.db());
    // insert returns the new row's key, here the largest ID.
    EXPECT_EQ(work, SqlQuery::scalar(t.db(), "select max(ID) from SWORK").toLongLong());
    const Dataset w = readRow(t.db(), "SWORK", "ID", work);
    ASSERT_EQ(w.rowCount(), 1);
    EXPECT_EQ(w.text(0, u"WORKNAME"), "Иванова Анна");
    EXPECT_EQ(w.integer(0, u"tabnomerint"), 7);
    EXPECT_EQ(w.date(0, u"DATAIN"), day);
    // A null QDate is stored as null, not as an empty or zero date.
    EXPECT_TRUE(w.value(0, u"DATAOUT").isNull());
    EXPECT_TRUE(w.yesNo(0, u"OUTB"));
    EXPECT_EQ(w.money(0, u"SALARY"), Money::fromUnits(123456789));
    // 12.5 written into the whole-percent column PR reads back as 12.
    EXPECT_EQ(w.integer(0, u"PR"), 12);
    // Money goes into SALARY as an integer count of units, never a real.
    EXPECT_EQ(storedType(t.db(), "SWORK", "SALARY", work), "integer");
    // Dates are stored as "yyyy-MM-dd" text.
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select DATAIN from SWORK where ID = :k", {{"k", work}}).toString(), "2026-03-12");

    const qint64 order = Record<"ZPLAN">()
                             .set("dt", day)
                             .set("zakaztimebegin", moment)
                             .set("zakaztimeitog", Seconds{5400})
                             .set("kod_swork", work)
                             .set("pr_work", Percent::fromNumber(12.5))
                             .insert(t.db());
    const Dataset z = readRow(t.db(), "ZPLAN", "kod", order);
    EXPECT_EQ(z.moment(0, u"zakaztimebegin"), moment);
    EXPECT_EQ(z.integer(0, u"zakaztimeitog"), 5400);
    EXPECT_EQ(z.integer(0, u"kod_swork"), work);
    // pr_work keeps ten-thousandths: 12.5% is stored as 125000.
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select pr_work from ZPLAN where kod = :k", {{"k", order}}).toLongLong(), 125000);
    // A moment is stored as "yyyy-MM-dd hh:mm:ss" text, seconds included.
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select zakaztimebegin from ZPLAN where kod = :k", {{"k", order}}).toString(),
              "2026-03-12 14:30:05");

    const qint64 line = Record<"ZSERVICE">()
                            .set("kod_zplan", order)
                            .set("skidka", Percent::fromMoneyScale(125000))
                            .set("prsalary", Percent::fromWhole(40))
                            .insert(t.db());
    const Dataset s = readRow(t.db(), "ZSERVICE", "kod", line);
    EXPECT_DOUBLE_EQ(s.number(0, u"skidka"), 12.5);
    // prsalary keeps the money scale: 40% is 400000 units.
    EXPECT_EQ(s.money(0, u"prsalary").units(), 400000);
    EXPECT_EQ(storedType(t.db(), "ZSERVICE", "skidka", line), "real");

    // Seconds are stored as a plain count: 9 × 3600 = 32400.
    const qint64 promotion = Record<"SACTION">().set("ActionTimeBegin", Seconds{9 * 3600}).insert(t.db());
    EXPECT_EQ(readRow(t.db(), "SACTION", "Kod", promotion).integer(0, u"ActionTimeBegin"), 9 * 3600);
}

// What Record<"T"> wrote, Row<"T"> reads back as the same values, by name
// whatever order the query selects the columns in, each percent at its own
// column's scale.
TEST(Row, ReadsBackWhatTheWriterStoredByNameInAnyOrder)
{
    TestDatabase t;
    const QDate day(2026, 3, 12);
    const QDateTime moment(day, QTime(14, 30, 5));
    const qint64 order = Record<"ZPLAN">()
                             .set("dt", day)
                             .set("zakaztimebegin", moment)
                             .set("zakaztimeitog", Seconds{5400})
                             .set("zakaztype", OrderState::Executed)
                             .set("pr_work", Percent::fromNumber(12.5))
                             .set("prim", QStringLiteral("у окна"))
                             .insert(t.db());
    const qint64 line = Record<"ZSERVICE">()
                            .set("kod_zplan", order)
                            .set("price", Money::fromUnits(12345600))
                            .set("skidka", Percent::fromNumber(7.5))
                            .set("candiscount", true)
                            .insert(t.db());
    Record<"SCLIENT">().set("CLIENTFIO", QStringLiteral("Иванова Анна")).set("CLIENTKARTAPR", Percent::fromWhole(5)).insert(t.db());

    // The two queries select the same columns in opposite orders and join from opposite sides, so
    // any reliance on column position would fail one of them.
    for (const char *sql : {"select p.dt, p.zakaztimebegin, p.zakaztimeitog, p.zakaztype, p.pr_work, p.prim, z.price,"
                            " z.skidka, z.candiscount from ZPLAN p join ZSERVICE z on z.kod_zplan = p.kod",
                            "select z.candiscount, z.skidka, z.price, p.prim, p.pr_work, p.zakaztype, p.zakaztimeitog,"
                            " p.zakaztimebegin, p.dt from ZSERVICE z join ZPLAN p on p.kod = z.kod_zplan"}) {
        SCOPED_TRACE(sql);
        SqlQuery query(t.db(), sql);
        query.exec();
        ASSERT_TRUE(query.next());
        // Two Row objects share one query; each reads its own table's columns by name from the
        // same current row.
        const Row<"ZPLAN"> plan(query);
        const Row<"ZSERVICE"> service(query);
        EXPECT_EQ(plan.date("dt"), day);
        EXPECT_EQ(plan.moment("zakaztimebegin"), moment);
        EXPECT_EQ(plan.seconds("zakaztimeitog").value, 5400);
        EXPECT_EQ(plan.as<OrderState>("zakaztype"), OrderState::Executed);
        EXPECT_EQ(plan.percent("pr_work"), Percent::fromNumber(12.5));   // kept in ten-thousandths
        EXPECT_EQ(plan.text("prim"), QStringLiteral("у окна"));
        EXPECT_EQ(service.money("price"), Money::fromUnits(12345600));
        EXPECT_EQ(service.percent("skidka"), Percent::fromNumber(7.5));  // kept as a number
        EXPECT_TRUE(service.yesNo("candiscount"));
    }
    SqlQuery client(t.db(), "select CLIENTKARTAPR from SCLIENT");
    client.exec();
    ASSERT_TRUE(client.next());
    EXPECT_EQ(Row<"SCLIENT">(client).percent("CLIENTKARTAPR"), Percent::fromWhole(5));   // kept whole
    // ZSERVICE holds just the one row inserted above, so its only kod is line.
    EXPECT_EQ(line, SqlQuery::scalar(t.db(), "select kod from ZSERVICE").toLongLong());
}

// A column the query does not select, or selects twice under one name, is
// refused the first time it is read: never a silent null or the wrong one.
TEST(Row, RefusesANameTheQueryLacksOrHasTwice)
{
    TestDatabase t;
    Record<"ZPLAN">().set("zakaznomer", 7).insert(t.db());
    // kod is selected twice, once per alias, and kod_swork not at all.
    SqlQuery query(t.db(), "select p.kod, p.zakaznomer, q.kod from ZPLAN p join ZPLAN q on q.kod = p.kod");
    query.exec();
    ASSERT_TRUE(query.next());
    const Row<"ZPLAN"> plan(query);
    EXPECT_EQ(plan.integer("zakaznomer"), 7);
    // A column the query does not select throws DbError instead of reading null.
    EXPECT_THROW(plan.integer("kod_swork"), DbError);
    // A name selected twice throws DbError instead of picking one.
    EXPECT_THROW(plan.integer("kod"), DbError);
    // SqlQuery::value refuses an unknown name the same way.
    EXPECT_THROW(query.value("nothing"), DbError);
}

TEST(RecordWriter, UpdateWritesOnlyTheNamedColumnsOfThatRow)
{
    TestDatabase t;
    const qint64 first = Record<"SKARTA">().set("KARTANAME", QStringLiteral("Золотая")).set("KARTAPR", Percent::fromWhole(10)).insert(t.db());
    const qint64 second = Record<"SKARTA">().set("KARTANAME", QStringLiteral("Серебряная")).set("KARTAPR", Percent::fromWhole(5)).insert(t.db());
    // Only KARTAPR is written to the first card; 7.5 into this whole-percent column is stored as
    // 8, the even neighbour.
    Record<"SKARTA">().set("KARTAPR", Percent::fromNumber(7.5)).update(t.db(), first);
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select KARTAPR from SKARTA where KOD = :k", {{"k", first}}).toLongLong(), 8);
    // The column left out of the update keeps its value.
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select KARTANAME from SKARTA where KOD = :k", {{"k", first}}).toString(), "Золотая");
    // The other card is untouched: the update touches only the row whose key is passed.
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select KARTAPR from SKARTA where KOD = :k", {{"k", second}}).toLongLong(), 5);
}

TEST(RecordWriter, RefusesAnUnknownColumnAWrongKindAndATextItCannotKeep)
{
    TestDatabase t;
    // Counted first so the end can prove that none of the refused writes added a row.
    const qint64 before = SqlQuery::scalar(t.db(), "select count(*) from SKARTA").toLongLong();
    // A writer whose table is named at run time, checked when it is built.
    RecordWriter cards(QStringLiteral("SKARTA"));
    try {
        cards.setText(QStringLiteral("NOSUCH"), QStringLiteral("x"));
        // Reached only if setText accepted the unknown column.
        FAIL();
    } catch (const DomainError &e) {
        EXPECT_TRUE(e.message().contains("NOSUCH")) << e.message().toStdString();
    }
    // A column named at run time takes text only where the column is text.
    EXPECT_THROW(cards.setText(QStringLiteral("KARTAPR"), QStringLiteral("10")), DomainError);
    // An unknown table is refused at construction, before any column is set.
    EXPECT_THROW(RecordWriter(QStringLiteral("NOTABLE")), DomainError);
    try {
        // 151 characters is one over KARTANAME's limit of 150.
        Record<"SKARTA">().set("KARTANAME", QString(151, QChar(u'я'))).insert(t.db());
        FAIL();
    } catch (const DomainError &e) {
        EXPECT_EQ(e.message(), "«KARTANAME»: не больше 150 знаков!");
    }
    // A server would keep only "Золотая" of it.
    try {
        // The embedded character code 0 is refused outright rather than stored.
        Record<"SKARTA">().set("KARTANAME", QString(QStringLiteral("Золотая") + QChar(0) + QStringLiteral("карта"))).insert(t.db());
        FAIL();
    } catch (const DomainError &e) {
        EXPECT_EQ(e.message(), "«KARTANAME»: текст содержит недопустимый знак (код 0)!");
    }
    // Exactly 150 characters is accepted.
    Record<"SKARTA">().set("KARTANAME", QString(150, QChar(u'я'))).insert(t.db());
    // Of all the writes in this test, only the 150-character one added a row.
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select count(*) from SKARTA").toLongLong(), before + 1);
}
