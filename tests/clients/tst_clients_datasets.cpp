/*
 * Checks the per-client sums and the balance that dbClients computes, both for the whole list and
 * through TDM opening "dbClients" for a single kod. It also checks which clients are left out and
 * how the directory filters match. Each balance case builds its rows for a new client through the
 * SalonRows helpers. The expected sums are optionals, so a NULL sum (nothing of that kind) differs
 * from a zero one. The balance is the cash sum less services, goods and subscriptions, with NULL
 * sums counting as 0.
 */
#include "clients/clients_datasets.h"
#include "core/data_module.h"
#include "core/db/sql_query.h"
#include "core/money.h"
#include "support/gtest_qt.h"
#include "support/salon_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace SalonRows;

namespace {

using Sum = std::optional<Money>;

// One client's setup and its expected results; an empty Sum means the column must be NULL.
struct BalanceCase {
    const char *name;
    std::function<void(Database &, qint64 client)> rows;
    Sum sumkassa, uslugi, material, abonement;
    Money calcbalance;
};

// Reads a money column as an empty optional when it is NULL, so a comparison can tell NULL from 0.
Sum sumOf(const Dataset &d, int row, const char16_t *column)
{
    return d.isNull(row, column) ? Sum() : Sum(d.money(row, column));
}

void expectClient(const Dataset &d, int row, const BalanceCase &c)
{
    EXPECT_EQ(sumOf(d, row, u"sumkassa"), c.sumkassa) << c.name;
    EXPECT_EQ(sumOf(d, row, u"SumUslugi_all"), c.uslugi) << c.name;
    EXPECT_EQ(sumOf(d, row, u"SumMaterial_all"), c.material) << c.name;
    EXPECT_EQ(sumOf(d, row, u"SumAbonement_all"), c.abonement) << c.name;
    // calcbalance is compared as plain Money because it is expected even when every sum is NULL,
    // as 0.
    EXPECT_EQ(d.money(row, u"calcbalance"), c.calcbalance) << c.name;
}

} // namespace

TEST(ClientBalance, EachSumAndTheBalance)
{
    const BalanceCase cases[] = {
        {"nothing at all: every sum empty, balance 0", [](Database &, qint64) {}, {}, {}, {}, {}, Money()},
        {"services less discount and promotion, only ch lines of completed orders",
         [](Database &db, qint64 c) {
             // Only completed orders (zakaztype 2) count: the lines of the type 1 and type 0
             // orders below add nothing, nor does the line with ch false.
             const qint64 done = order(db, c, 2);
             serviceLine(db, done, rub("1000"), 10, 5);            // 850
             serviceLine(db, done, rub("400"), 0, 0, false);       // not performed
             serviceLine(db, order(db, c, 1), rub("700"), 0, 0);   // work only begun
             serviceLine(db, order(db, c, 0), rub("900"), 0, 0);   // booked
             cash(db, c, rub("600"));
         },
         rub("600"), rub("850"), {}, {}, rub("-250")},
        {"goods less discount, quantity counted",
         [](Database &db, qint64 c) {
             const qint64 done = order(db, c, 2);
             // 150.50 × 3 = 451.50; 10 % of that is 45.15, leaving 406.35.
             goodsLine(db, done, rub("150.50"), 3, 10);            // 451.50 - 45.15
             goodsLine(db, done, rub("99"), 1, 0, false);
             goodsLine(db, order(db, c, 1), rub("80"), 2, 0);
         },
         {}, {}, rub("406.35"), {}, rub("-406.35")},
        {"subscriptions less their own discount",
         [](Database &db, qint64 c) {
             // Each service price is multiplied by the subscription count: (1000 + 500) × 5 =
             // 7500, less 10 % is 6750. Adding 300 × 2 = 600 gives 7350.
             subscription(db, c, 5, 10, {rub("1000"), rub("500")});   // 7500 - 750
             subscription(db, c, 2, 0, {rub("300")});                 // 600
             cash(db, c, rub("8000"));
         },
         rub("8000"), {}, {}, rub("7350"), rub("650")},
        {"a subscription without services adds nothing",
         [](Database &db, qint64 c) { subscription(db, c, 3, 0, {}); }, {}, {}, {}, {}, Money()},
        {"cash rows in and out; a zero total is 0, not empty",
         [](Database &db, qint64 c) {
             // Cash rows that net to zero still give a sum of 0, not NULL, because rows exist.
             cash(db, c, rub("500"));
             cash(db, c, rub("-500"));
         },
         Money(), {}, {}, {}, Money()},
        {"every percent rounded per line to a ten-thousandth, summed exactly",
         [](Database &db, qint64 c) {
             // 874.9912 + 308.3302 = 1183.3214 for services. With goods at 0.015 and cash of
             // 1183.3364, the balance is exactly 0.0000.
             const qint64 done = order(db, c, 2);
             serviceLine(db, done, rub("999.99"), 12.5, 0);       // 999.99 - 124.99875 -> 874.9912
             serviceLine(db, done, rub("333.33"), 7, 0.5);        // 333.33 - 24.99975 -> 308.3302
             goodsLine(db, done, rub("0.03"), 1, 50);             // 0.03 - 0.015 -> 0.015
             cash(db, c, rub("1183.3364"));
         },
         rub("1183.3364"), rub("1183.3214"), rub("0.015"), {}, rub("0.0000")},
    };
    TestDatabase t;
    QList<qint64> clients;
    int number = 0;
    // Clients are created in case order, and the checks below expect dbClients to return their
    // rows in that same order.
    for (const BalanceCase &c : cases) {
        clients << client(t.db(), QString::fromUtf8(c.name), ++number);
        c.rows(t.db(), clients.last());
    }
    const Dataset all = dbClients(t.db());
    ASSERT_EQ(all.rowCount(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(all.integer(i, u"kod"), clients[i]);
        expectClient(all, i, cases[i]);
        // The card reads one client: the same figures through the filtered statement.
        const Dataset one = TDM(t.db()).open("dbClients", {{"kod", clients[i]}});
        ASSERT_EQ(one.rowCount(), 1);
        expectClient(one, 0, cases[i]);
    }
}

TEST(ClientBalance, DeletedClientsAndOtherClientsRowsAreLeftOut)
{
    TestDatabase t;
    const qint64 anna = client(t.db(), "Иванова Анна", 1);
    const qint64 olga = client(t.db(), "Петрова Ольга", 2);
    const qint64 gone = client(t.db(), "Сидорова Вера", 3);
    // CLIENTDELETE = 1 marks the client deleted, so dbClients must drop both it and its cash row.
    SqlQuery::run(t.db(), "update SCLIENT set CLIENTDELETE = 1 where kod = :k", {{"k", gone}});
    // This line belongs to the second client and must not reach the first client's sums.
    serviceLine(t.db(), order(t.db(), olga, 2), rub("1000"), 0, 0);
    cash(t.db(), gone, rub("100"));

    const Dataset d = dbClients(t.db());
    ASSERT_EQ(d.rowCount(), 2);
    EXPECT_EQ(d.integer(0, u"kod"), anna);
    EXPECT_TRUE(d.isNull(0, u"SumUslugi_all"));
    EXPECT_EQ(d.money(1, u"calcbalance"), rub("-1000"));
    // Passing the deleted client's kod as the filter still yields no row.
    EXPECT_EQ(dbClients(t.db(), {gone}).rowCount(), 0);
}

TEST(ClientBalance, DirectoryFiltersArePrefixesIgnoringCase)
{
    TestDatabase t;
    client(t.db(), "Иванова Анна", 15);
    client(t.db(), "Иваненко Олег", 150);
    client(t.db(), "Петрова Ольга", 215);
    SqlQuery::run(t.db(), "update SCLIENT set CLIENTTEL = '+7 912 000', CLIENTKARTA = 'K-1' where CLIENTKOD = 150");
    // ClientFilter fields are given by position. From the cases below, the second matches
    // CLIENTKOD, the third CLIENTFIO, the fourth CLIENTKARTA and the fifth CLIENTTEL.
    struct Case {
        ClientFilter filter;
        QStringList names;
    };
    // Each filter matches from the start of its field, ignoring case. "иван" finds both names
    // beginning with it, and "15" finds codes 15 and 150 but not 215. Two filters must both hold.
    // "%" is taken literally and finds nobody. "ова", which occurs only inside names, matches
    // none.
    const Case cases[] = {
        {{{}, {}, "иван", {}, {}}, {"Иванова Анна", "Иваненко Олег"}},
        {{{}, "15", {}, {}, {}}, {"Иванова Анна", "Иваненко Олег"}},
        {{{}, "15", "иванов", {}, {}}, {"Иванова Анна"}},
        {{{}, {}, {}, "k-", {}}, {"Иваненко Олег"}},
        {{{}, {}, {}, {}, "+7 9"}, {"Иваненко Олег"}},
        {{{}, {}, "%", {}, {}}, {}},
        {{{}, {}, "ова", {}, {}}, {}},
    };
    for (const Case &c : cases) {
        const Dataset d = dbClients(t.db(), c.filter);
        QStringList names;
        for (int r = 0; r < d.rowCount(); ++r)
            names << d.text(r, u"CLIENTFIO");
        EXPECT_EQ(names, c.names) << c.filter.clientfio.toStdString() << c.filter.clientkod.toStdString();
    }
}
