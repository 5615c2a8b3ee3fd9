/*
 * Checks that the four sums kept on SCLIENT (subscriptions, cash, services and goods) move with
 * every write to the rows they come from, even writes made in plain SQL. It also covers a client
 * row inserted after its history, the upgrade that fills the sums and ClientLedger::differences,
 * which finds sums that disagree with history before fill rewrites them. The main test runs its
 * steps in order, each acting on rows and keys left by the ones before. After every step it
 * compares both clients' sums with worked figures and expects no differences.
 */
#include "core/db/client_ledger.h"
#include "core/db/engine.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "support/gtest_qt.h"
#include "support/salon_rows.h"
#include "support/schema_rollback.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace SalonRows;

namespace {

// A client's four kept sums as text, "-" for an empty one: subscriptions,
// cash, services, goods.
QString kept(Database &db, qint64 client)
{
    // Columns in the order kept() prints them.
    SqlQuery row(db, "select SumAbonement_all, sumkassa, SumUslugi_all, SumMaterial_all from SCLIENT where kod = :k");
    row.bind("k", client);
    row.exec();
    // A missing client becomes a text that fails the comparison instead of reading an empty row.
    if (!row.next())
        return QStringLiteral("no client");
    QStringList sums;
    for (int i = 0; i < 4; ++i)
        sums << (row.value(i).isNull() ? QStringLiteral("-") : Money::fromUnits(row.value(i).toLongLong()).toPlainString());
    return sums.join(' ');
}

qint64 last(Database &db, const char *table)
{
    // The highest kod in the table is the row the step just inserted. The table name is put into
    // the text because it cannot be bound.
    return SqlQuery::scalar(db, QStringLiteral("select max(kod) from %1").arg(QLatin1String(table))).toLongLong();
}

void run(Database &db, const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {})
{
    SqlQuery::run(db, sql, params);
}

} // namespace

// Every kind of write to every table a balance depends on, made straight in
// SQL as any command would make it: after each, both clients' kept sums are
// the worked figures, and match their history.
TEST(ClientLedger, EveryWriteMovesTheKeptSumsOfEachClientItTouches)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 anna = client(db, "Анна", 1), olga = client(db, "Ольга", 2);
    // Keys made by one step and used by later ones, captured by reference.
    qint64 first = 0, second = 0, sold = 0, payment = 0;
    struct Step {
        const char *name;
        std::function<void()> write;
        const char *anna, *olga;   // subscriptions, cash, services, goods
    };
    const Step steps[] = {
        {"new clients have nothing", [] {}, "- - - -", "- - - -"},
        {"a payment", [&] { cash(db, anna, rub("600")); payment = last(db, "SKASSA"); }, "- 600 - -", "- - - -"},
        {"a completed order: a marked line less discount and promotion, an unmarked one",
         [&] {
             first = order(db, anna, 2);
             // A discount of 10 and a promotion of 5 come off the price together: 1000 × (1 − 0.10
             // − 0.05) = 850, not 1000 × 0.9 × 0.95 = 855.
             serviceLine(db, first, rub("1000"), 10, 5);
             // The unmarked 400 line adds nothing until a later step marks it.
             serviceLine(db, first, rub("400"), 0, 0, false);
         },
         "- 600 850 -", "- - - -"},
        {"goods on it: price times count less discount",
         [&] { goodsLine(db, first, rub("150.50"), 3, 10); }, "- 600 850 406.35", "- - - -"},
        {"an order in work counts nothing",
         [&] { second = order(db, anna, 1); serviceLine(db, second, rub("700"), 0, 0); }, "- 600 850 406.35", "- - - -"},
        {"which counts once completed",
         [&] { run(db, "update ZPLAN set zakaztype = 2 where kod = :k", {{"k", second}}); }, "- 600 1550 406.35", "- - - -"},
        {"a line marked done",
         [&] { run(db, "update ZSERVICE set ch = 1 where kod_zplan = :k and ch = 0", {{"k", first}}); },
         "- 600 1950 406.35", "- - - -"},
        {"a line's price changed",
         [&] { run(db, "update ZSERVICE set price = :p where kod_zplan = :k and price = :was",
                   {{"p", qint64(rub("500").units())}, {"k", first}, {"was", qint64(rub("400").units())}}); },
         "- 600 2050 406.35", "- - - -"},
        {"a subscription sold: count times its visits less its discount",
         [&] { sold = subscription(db, olga, 5, 10, {rub("1000"), rub("500")}); }, "- 600 2050 406.35", "6750 - - -"},
        {"a visit added to it",
         [&] { run(db, "insert into ABONEMENTCLIENTSERVICE (kod_abonementclient, kod_sclient, price) values (:a, :c, :p)",
                   {{"a", sold}, {"c", olga}, {"p", qint64(rub("100").units())}}); },
         "- 600 2050 406.35", "7200 - - -"},
        {"its discount taken off",
         [&] { run(db, "update ABONEMENTCLIENT set abonementdiscount = 0 where kod = :a", {{"a", sold}}); },
         "- 600 2050 406.35", "8000 - - -"},
        {"the subscription moved to another client",
         [&] { run(db, "update ABONEMENTCLIENT set kod_sclient = :c where kod = :a", {{"c", anna}, {"a", sold}}); },
         "8000 600 2050 406.35", "- - - -"},
        {"the payment moved to another client",
         [&] { run(db, "update SKASSA set kod_sclient = :c where kod = :k", {{"c", olga}, {"k", payment}}); },
         "8000 - 2050 406.35", "- 600 - -"},
        {"a completed order moved to another client",
         [&] { run(db, "update ZPLAN set kod_sclient = :c where kod = :k", {{"c", olga}, {"k", first}}); },
         "8000 - 700 -", "- 600 1350 406.35"},
        {"a line moved to another client's order",
         [&] { run(db, "update ZSERVICE set kod_zplan = :to where kod_zplan = :from", {{"to", first}, {"from", second}}); },
         "8000 - - -", "- 600 2050 406.35"},
        {"a completion taken back",
         [&] { run(db, "update ZPLAN set zakaztype = 1 where kod = :k", {{"k", first}}); }, "8000 - - -", "- 600 - -"},
        {"a payment deleted", [&] { run(db, "delete from SKASSA where kod = :k", {{"k", payment}}); }, "8000 - - -",
         "- - - -"},
        {"a subscription's visits deleted, then the subscription",
         [&] {
             // Visits are deleted first. The subscription is then gone and both clients are back
             // to empty, not zero.
             run(db, "delete from ABONEMENTCLIENTSERVICE where kod_abonementclient = :a", {{"a", sold}});
             run(db, "delete from ABONEMENTCLIENT where kod = :a", {{"a", sold}});
         },
         "- - - -", "- - - -"},
        {"a completed order deleted with its lines",
         [&] {
             // The order is completed again so that deleting it has a sum to take away. Its lines
             // are deleted after the order row.
             run(db, "update ZPLAN set zakaztype = 2 where kod = :k", {{"k", first}});
             run(db, "delete from ZPLAN where kod = :k", {{"k", first}});
             run(db, "delete from ZSERVICE where kod_zplan = :k", {{"k", first}});
         },
         "- - - -", "- - - -"},
        {"a write rolled back moves nothing",
         [&] {
             // The transaction is never committed, so the payment and its effect on the sums roll
             // back.
             Transaction transaction(db);
             cash(db, anna, rub("100"));
         },
         "- - - -", "- - - -"},
    };
    for (const Step &step : steps) {
        // Each step's expected figures depend on every step before it having run.
        step.write();
        EXPECT_EQ(kept(db, anna), QString::fromUtf8(step.anna)) << step.name;
        EXPECT_EQ(kept(db, olga), QString::fromUtf8(step.olga)) << step.name;
        // After every step the kept sums must agree with the sums recomputed from history.
        EXPECT_EQ(ClientLedger::differences(db).size(), 0) << step.name;
    }
}

// A client row written after its history (a copied salon, a new card's rows
// moved to it first) starts from that history.
TEST(ClientLedger, AClientRowMadeAfterItsHistoryStartsFromIt)
{
    TestDatabase t;
    // Ten past the new client's kod is a key with no client yet, so the payment below comes before
    // its client row.
    const qint64 kod = client(t.db(), "Анна", 1) + 10;
    cash(t.db(), kod, rub("250"));
    // An insert with an explicit kod picks up the 250 already paid under that key.
    run(t.db(), "insert into SCLIENT (kod, CLIENTKOD, CLIENTFIO) values (:k, 2, 'Ольга')", {{"k", kod}});
    EXPECT_EQ(kept(t.db(), kod), "- 250 - -");
}

// A salon from before balances were kept gets them filled by the upgrade,
// and they move from then on.
TEST(ClientLedger, TheUpgradeFillsEveryClientsSums)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 anna = client(db, "Анна", 1), olga = client(db, "Ольга", 2), vera = client(db, "Вера", 3);
    cash(db, anna, rub("1000"));
    serviceLine(db, order(db, anna, 2), rub("300"), 0, 0);
    goodsLine(db, order(db, olga, 2), rub("20"), 2, 0);
    subscription(db, olga, 2, 0, {rub("100")});
    {
        // Taken back to the version before: no triggers, no kept columns.
        Transaction transaction(db);
        // Back to the version before sumkassa existed, which also drops the triggers.
        takeSchemaBackTo(db, Schema::column("SCLIENT", "sumkassa")->since - 1);
        transaction.commit();
    }
    Schema::migrate(db);
    EXPECT_EQ(kept(db, anna), "- 1000 300 -");
    // Olga's subscription is 2 × 100 = 200 with no discount. Her goods are 20 × 2 = 40.
    EXPECT_EQ(kept(db, olga), "200 - - 40");
    EXPECT_EQ(kept(db, vera), "- - - -");
    cash(db, vera, rub("5"));
    // The triggers work again after the upgrade: a client with no history now gets a cash sum.
    EXPECT_EQ(kept(db, vera), "- 5 - -");
}

// A sum changed by hand is told apart from the history, with both figures;
// the same sum at zero instead of empty too.
TEST(ClientLedger, ASumThatIsNotTheHistoryIsFound)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 anna = client(db, "Анна", 1), olga = client(db, "Ольга", 2);
    cash(db, anna, rub("1000"));
    serviceLine(db, order(db, anna, 2), rub("300"), 0, 0);
    // Anna's cash is set by hand to 900 against 1000 in history. The expected 600 and 700 agree
    // with cash less services on each side: 900 − 300 kept, 1000 − 300 from history.
    run(db, "update SCLIENT set sumkassa = :s where kod = :k", {{"s", qint64(rub("900").units())}, {"k", anna}});
    // Olga's services are zero where history has none, which counts as a difference: both figures
    // are empty Money.
    run(db, "update SCLIENT set SumUslugi_all = 0 where kod = :k", {{"k", olga}});
    const QList<ClientLedger::Difference> found = ClientLedger::differences(db);
    const QList<ClientLedger::Difference> expected = {{anna, "Анна", rub("600"), rub("700")},
                                                      {olga, "Ольга", Money(), Money()}};
    EXPECT_EQ(found, expected);
    // fill rewrites every sum from history, so nothing differs afterwards.
    ClientLedger::fill(db);
    EXPECT_EQ(ClientLedger::differences(db).size(), 0);
}
