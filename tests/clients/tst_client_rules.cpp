/*
 * Checks the rules behind client money. The tests cover how ClientBalance counts and rounds each
 * kind of charge, and how the directory uses its number counter and orders names. They cover how
 * subscriptions are quoted, sold, changed and removed, and how rows recorded on an unsaved card
 * under a draft key move to the saved client or are dropped. They also cover how ClientChanges
 * reports the clients a write touched and by how much. The Subscriptions fixture adds one
 * four-visit type priced at 1000 + 500 a visit and a 10 % card.
 */
#include "cash/cash_operations.h"
#include "catalogues/discount_cards.h"
#include "catalogues/subscription_types.h"
#include "clients/client_account.h"
#include "clients/client_balance.h"
#include "clients/client_changes.h"
#include "clients/client_directory.h"
#include "clients/client_subscriptions.h"
#include "clients/clients_datasets.h"
#include "cash/cash_operations.h"
#include "core/counters.h"
#include "core/data_module.h"
#include "core/db/engine.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "support/gtest_qt.h"
#include "support/refusal.h"
#include "support/salon_cards.h"
#include "support/salon_rows.h"
#include "reports/management_reports.h"
#include "support/test_database.h"

#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace SalonRows;

namespace {

// A query without a :k placeholder runs with nothing bound, and key is ignored.
qint64 count(Database &db, const QString &sql, qint64 key = 0)
{
    if (!sql.contains(":k"))
        return SqlQuery::scalar(db, sql).toLongLong();
    return SqlQuery::scalar(db, sql, {{"k", key}}).toLongLong();
}

// Keeps only the client keys, in the order take() returned them, so they can be compared with an
// ordered list.
QList<qint64> kods(const QList<ClientChanges::Touch> &touches)
{
    QList<qint64> clients;
    for (const ClientChanges::Touch &touch : touches)
        clients << touch.kod;
    return clients;
}

} // namespace

// One client per case; the directory's exact figure, the card's (each sum
// rounded to kopecks first) and the debt the payment dialog and the
// appointment book see.
TEST(ClientBalance, EveryKindOfChargeAndEachPlacesRounding)
{
    struct Case {
        const char *name;
        std::function<void(Database &, qint64)> rows;
        Money exact, onCard;
    };
    const Case cases[] = {
        {"nothing", [](Database &, qint64) {}, Money(), Money()},
        {"services: only marked lines of completed orders, less discount and promotion",
         [](Database &db, qint64 c) {
             // order(…, 2) makes the completed order whose marked lines count; lines on the orders
             // made with states 1 and 0 add nothing.
             const qint64 done = order(db, c, 2);
             // 1000 less a 10 % discount and a 5 % promotion is 850. The unmarked 400 and the
             // lines on other orders add nothing, so the balance is 600 − 850 = −250.
             serviceLine(db, done, rub("1000"), 10, 5);
             serviceLine(db, done, rub("400"), 0, 0, false);
             serviceLine(db, order(db, c, 1), rub("700"), 0, 0);
             serviceLine(db, order(db, c, 0), rub("900"), 0, 0);
             cash(db, c, rub("600"));
         },
         rub("-250"), rub("-250")},
        {"goods: price times count less discount",
         [](Database &db, qint64 c) {
             const qint64 done = order(db, c, 2);
             // 150,50 × 3 = 451,50, less 10 % = 406,35; the goods on the order in state 1 add
             // nothing.
             goodsLine(db, done, rub("150.50"), 3, 10);
             goodsLine(db, order(db, c, 1), rub("80"), 2, 0);
         },
         rub("-406.35"), rub("-406.35")},
        {"subscriptions less their discount, against cash",
         [](Database &db, qint64 c) {
             // (1000 + 500) × 5 visits = 7500, less 10 % = 6750; against 8000 paid this leaves
             // 1250 in hand.
             subscription(db, c, 5, 10, {rub("1000"), rub("500")});
             cash(db, c, rub("8000"));
         },
         rub("1250"), rub("1250")},
        {"the card rounds each sum before adding: 10.005 and 10.005 owe 20.00, not 20.01",
         [](Database &db, qint64 c) {
             const qint64 done = order(db, c, 2);
             // Exactly, 10,005 + 10,005 = 20,01 is owed. On the card each 10,005 rounds half to
             // even to 10,00, giving 20,00.
             serviceLine(db, done, rub("10.005"), 0, 0);
             goodsLine(db, done, rub("10.005"), 1, 0);
         },
         rub("-20.01"), rub("-20.00")},
        {"half a kopeck of cash rounds to the even kopeck",
         [](Database &db, qint64 c) {
             // Exactly, 100,025 − 100,02 = 0,005. On the card 100,025 rounds to the even 100,02,
             // leaving zero.
             cash(db, c, rub("100.025"));
             serviceLine(db, order(db, c, 2), rub("100.02"), 0, 0);
         },
         rub("0.005"), Money()},
    };
    TestDatabase t;
    int number = 0;
    for (const Case &c : cases) {
        // Each case gets its own client and number, so no case's rows reach another case's sums.
        const qint64 client = SalonRows::client(t.db(), QString::fromUtf8(c.name), ++number);
        c.rows(t.db(), client);
        const ClientBalance::Parts parts = ClientBalance::parts(t.db(), client);
        EXPECT_EQ(parts.calcbalance(), c.exact) << c.name;
        EXPECT_EQ(parts.onCard(), c.onCard) << c.name;
        EXPECT_EQ(parts.debt(), -c.onCard) << c.name;
        EXPECT_EQ(ClientBalance::of(t.db(), client), c.exact) << c.name;
        // The directory's column comes from the same sums.
        const Dataset row = dbClients(t.db(), {client});
        ASSERT_EQ(row.rowCount(), 1);
        EXPECT_EQ(row.money(0, u"calcbalance"), c.exact) << c.name;
    }
}

TEST(ClientDirectory, TheCardProposesTheCounterAndASaveTakesItsNumber)
{
    TestDatabase t;
    Database &db = t.db();
    // On an empty table the proposal is 1. Saving a client as number 7 moves it to 8, while
    // editing that client to 30 leaves the counter at 7.
    EXPECT_EQ(Counters::propose(db, Counter::Client), 1);
    const qint64 anna = ClientDirectory::add(db, SalonCards::client("Иванова Анна", 7));
    EXPECT_EQ(Counters::propose(db, Counter::Client), 8);
    ClientDirectory::edit(db, anna, SalonCards::client("Иванова Анна", 30));
    EXPECT_EQ(Counters::current(db, Counter::Client), 7);
}

// The names are the clients the client list shows, in its order: not
// alphabetical, a namesake twice, a client taken off not at all.
TEST(ClientDirectory, NamesAreTheListedClientsInTheListsOrder)
{
    TestDatabase t;
    Database &db = t.db();
    qint64 number = 0;
    for (const char *name : {"Яковлева Яна", "Иванова Анна", "Борисова Вера", "Иванова Анна"})
        ClientDirectory::add(db, SalonCards::client(name, ++number));
    // Петрова Ольга is added and removed at once, so she takes a number but is never listed.
    ClientDirectory::remove(db, ClientDirectory::add(db, SalonCards::client("Петрова Ольга", ++number)));
    const QStringList expected{"Яковлева Яна", "Иванова Анна", "Борисова Вера", "Иванова Анна"};
    EXPECT_EQ(ClientDirectory::names(db), expected);

    const Dataset listed = dbClients(db);
    QStringList shown;
    for (int r = 0; r < listed.rowCount(); ++r)
        shown << listed.text(r, listed.requireIndex(u"CLIENTFIO"));
    // names() and the CLIENTFIO column of the listed rows agree entry for entry, the repeated name
    // included.
    EXPECT_EQ(ClientDirectory::names(db), shown);
}

// Every test gets a new database holding one subscription type and one discount card.
class Subscriptions : public ::testing::Test
{
protected:
    TestDatabase t;
    Database &db = t.db();
    qint64 type = 0, gold = 0;

    void SetUp() override
    {
        SubscriptionTypeData data;
        data.abonementname = "Маникюр и педикюр";
        data.abonementcount = 4;
        // Per visit Маникюр is 1000 and Педикюр 500 over four visits: (1000 + 500) × 4 = 6000, or
        // 5400 with the 10 % card Золотая.
        data.services = {{"Маникюр", 3600, rub("300"), rub("1000"), 40}, {"Педикюр", 5400, rub("200"), rub("500"), 30}};
        type = SubscriptionTypes::add(db, data);
        gold = DiscountCards::add(db, "Золотая", 10);
    }

    SubscriptionSale sale(qint64 number, qint64 card, Money toCash) const
    {
        // A sale with the given number, of the fixture's type, for March, four visits, the given
        // card (0 for none) and the amount taken into cash.
        return {number, type, {2026, 3, 1}, {2026, 3, 31}, 4, card, toCash};
    }
};

// The sale proposes what is left to pay once the client's credit is used,
// records that as one payment under article 27, and leaves the client
// square when the proposal is taken.
TEST_F(Subscriptions, SaleWithAndWithoutCardAndWithCredit)
{
    struct Case {
        const char *name;
        bool card;
        Money credit;
        Money cost, discounted, proposed;
        std::optional<Money> paid;   // what is taken; nothing: the proposal
        Money balanceAfter;
    };
    // With 1000 in hand the proposal is 5400 − 1000 = 4400. With 7000 in hand it is zero, and 7000
    // − 5400 = 1600 stays on the card.
    const Case cases[] = {
        {"10 % card, nothing in hand", true, Money(), rub("6000"), rub("5400"), rub("5400"), {}, Money()},
        {"no card", false, Money(), rub("6000"), rub("6000"), rub("6000"), {}, Money()},
        {"1000 in hand", true, rub("1000"), rub("6000"), rub("5400"), rub("4400"), {}, Money()},
        {"nothing taken: a debt of the price", true, Money(), rub("6000"), rub("5400"), rub("5400"), Money(), rub("-5400")},
        {"more in hand than the price: nothing to take, not money back", true, rub("7000"), rub("6000"), rub("5400"),
         Money(), {}, rub("1600")},
    };
    qint64 number = 0;
    for (const Case &c : cases) {
        const qint64 client = SalonRows::client(db, QString::fromUtf8(c.name), ++number);
        // Credit is paid in before the quote so that the quote sees it in the card balance.
        if (!c.credit.isZero())
            cash(db, client, c.credit);
        const Money balance = ClientBalance::parts(db, client).onCard();
        // The quote is built from the type's visit prices and count, the card's percent (card key
        // 0 for none) and the current card balance.
        const SubscriptionQuote q =
            ClientSubscriptions::quote(ClientSubscriptions::visitPrices(db, type), ClientSubscriptions::typeCount(db, type),
                                       ClientSubscriptions::cardPercent(db, c.card ? gold : 0), balance);
        EXPECT_EQ(q.cost, c.cost) << c.name;
        EXPECT_EQ(q.discounted, c.discounted) << c.name;
        EXPECT_EQ(q.toCash, c.proposed) << c.name;

        // Each sale takes number 100 plus the case number, and the subscription counter ends at
        // that number.
        const qint64 sold =
            ClientSubscriptions::sell(db, client, sale(100 + number, c.card ? gold : 0, c.paid.value_or(q.toCash)));
        EXPECT_EQ(ClientBalance::parts(db, client).onCard(), c.balanceAfter) << c.name;
        EXPECT_EQ(Counters::current(db, Counter::Subscription), 100 + number);
        // The type's two services are copied onto the sold subscription.
        EXPECT_EQ(count(db, "select count(*) from ABONEMENTCLIENTSERVICE where kod_abonementclient = :k", sold), 2);
        const Money taken = c.paid.value_or(q.toCash);
        // Only a non-zero amount taken makes a payment row, recorded under article 27.
        EXPECT_EQ(count(db, "select count(*) from SKASSA where kod_sarticle = 27 and kod_sclient = :k", client),
                  taken.isZero() ? 0 : 1)
            << c.name;
        if (!taken.isZero()) {
            // The payment's note carries the sale number and today's date, not the sale's start
            // date.
            EXPECT_EQ(SqlQuery::scalar(db, "select KassaPrim from SKASSA where kod_sarticle = 27 and kod_sclient = :k",
                                       {{"k", client}})
                          .toString(),
                      QStringLiteral("Абонемент №:%1 от %2").arg(100 + number).arg(QDate::currentDate().toString("dd.MM.yyyy")));
        }
    }
}

// A price of one visit keeps four decimals, but what the sale proposes to
// take is whole kopecks, half to even, so the cash desk never gets 5 000,0001.
TEST(SubscriptionQuote, TheProposalIsWholeKopecks)
{
    struct Case {
        const char *name;
        const char *visit;
        qint64 count;
        int card;
        const char *balance;
        const char *discounted, *toCash;
    };
    const Case cases[] = {
        {"1 666,6667 a visit, three visits", "1666.6667", 3, 0, "0", "5000.0001", "5000.00"},
        {"2 766,6667 a visit, three visits", "2766.6667", 3, 0, "0", "8300.0001", "8300.00"},
        {"a kopeck in hand", "1666.6667", 3, 0, "0.01", "5000.0001", "4999.99"},
        {"a kopeck owed", "1666.6667", 3, 0, "-0.01", "5000.0001", "5000.01"},
        {"a 7 % card", "1666.6667", 3, 7, "0", "4650.0001", "4650.00"},
        {"half a kopeck goes to the even kopeck", "333.335", 3, 0, "0", "1000.005", "1000.00"},
        {"and up from an odd one", "333.345", 3, 0, "0", "1000.035", "1000.04"},
    };
    // 1 666,6667 × 3 = 5 000,0001 is kept to four decimals, but the proposal is 5 000,00. A kopeck
    // in hand gives 4 999,99 and a kopeck owed gives 5 000,01. A 7 % card gives 4 650,0001,
    // proposed as 4 650,00. 1 000,005 goes down to the even 1 000,00, and 1 000,035 goes up to 1
    // 000,04.
    for (const Case &c : cases) {
        // balance is what the client has on the card, negative when the client owes.
        const SubscriptionQuote q =
            ClientSubscriptions::quote(rub(c.visit), c.count, Percent::fromWhole(c.card), rub(c.balance));
        EXPECT_EQ(q.discounted, rub(c.discounted)) << c.name;
        EXPECT_EQ(q.toCash, rub(c.toCash)) << c.name;
    }
}

TEST_F(Subscriptions, ChangingKeepsNumberAndCopiesAndDeletingKeepsThePayment)
{
    const qint64 anna = SalonRows::client(db, "Иванова Анна", 1);
    // Sold with the 10 % card and 5400 taken, so there is one cash row.
    const qint64 sold = ClientSubscriptions::sell(db, anna, sale(5, gold, rub("5400")));
    // Saved unchanged with nothing to take: no second payment, the copies stay.
    SqlQuery::run(db, "update ABONEMENTCLIENTSERVICE set price = price + 10000 where kod_abonementclient = :k", {{"k", sold}});
    // Number 99 is passed, but the stored number stays 5.
    ClientSubscriptions::change(db, sold, sale(99, gold, Money()));
    EXPECT_EQ(count(db, "select count(*) from SKASSA where kod_sclient = :k", anna), 1);
    EXPECT_EQ(count(db, "select abonementnomer from ABONEMENTCLIENT where kod = :k", sold), 5);
    // 1000 + 500 roubles is 15 000 000; with the two raises it is 15 020 000, so the copies were
    // kept.
    EXPECT_EQ(count(db, "select sum(price) from ABONEMENTCLIENTSERVICE where kod_abonementclient = :k", sold), 15'020'000);

    // Another type brings its own services.
    SubscriptionTypeData other;
    other.abonementname = "Стрижка";
    other.abonementcount = 2;
    other.services = {{"Стрижка", 3600, rub("100"), rub("800"), 40}};
    SubscriptionSale changed = sale(5, 0, Money());
    changed.kod_abonement = SubscriptionTypes::add(db, other);
    // A change of type replaces the copies: Стрижка at 800 becomes 8 000 000, and with card 0 the
    // stored discount is 0.
    ClientSubscriptions::change(db, sold, changed);
    EXPECT_EQ(count(db, "select sum(price) from ABONEMENTCLIENTSERVICE where kod_abonementclient = :k", sold), 8'000'000);
    EXPECT_EQ(count(db, "select abonementdiscount from ABONEMENTCLIENT where kod = :k", sold), 0);

    // An empty sale is refused when changing, and an end date before the start is refused when
    // selling.
    EXPECT_EQ(refusal([&] { ClientSubscriptions::change(db, sold, {}); }), "Выберите абонемент!");
    SubscriptionSale backwards = sale(6, 0, Money());
    backwards.abonementdateend = QDate(2026, 2, 1);
    EXPECT_EQ(refusal([&] { ClientSubscriptions::sell(db, anna, backwards); }),
              "Дата окончания не может быть раньше даты начала!");

    // Removing the subscription deletes its service copies but keeps the 5400 payment, which alone
    // is now the client's balance.
    ClientSubscriptions::remove(db, sold);
    EXPECT_EQ(count(db, "select count(*) from ABONEMENTCLIENTSERVICE"), 0);
    EXPECT_EQ(count(db, "select count(*) from SKASSA where kod_sclient = :k", anna), 1);
    EXPECT_EQ(ClientBalance::of(db, anna), rub("5400"));
}

// What a new card records lives under its own draft key: saving gives it to
// the new client in the insert's transaction, cancelling removes it, and
// neither touches another card's draft or the cash desk's rows without a client.
TEST_F(Subscriptions, ANewCardsRowsMoveWithItsSaveOrGoWithItsCancel)
{
    // Two draft keys taken in turn differ, and isDraft recognises them.
    const qint64 saved = ClientAccount::newDraft(), cancelled = ClientAccount::newDraft();
    ASSERT_TRUE(ClientAccount::isDraft(saved));
    ASSERT_NE(saved, cancelled);
    for (qint64 draft : {saved, cancelled}) {
        // Each draft sells a subscription with 1000 taken and records a 500 advance on its
        // account, so each has two cash rows.
        ClientSubscriptions::sell(db, draft, sale(draft == saved ? 1 : 2, 0, rub("1000")));
        ClientAccount::add(db, draft, {QDateTime(QDate(2026, 3, 2), QTime(10, 0)), rub("500"), true, "Предоплата", 1});
    }
    cash(db, 0, rub("70"));   // a sale at the counter

    // A refused save leaves the draft as it was.
    EXPECT_EQ(refusal([&] { ClientDirectory::add(db, SalonCards::client("", 1), saved); }), "Укажите Ф.И.О. клиента!");
    EXPECT_EQ(count(db, "select count(*) from SKASSA where kod_sclient = :k", saved), 2);

    // Saving with the draft key moves that draft's rows to the new client, and dropDraft deletes
    // the other draft's rows.
    const qint64 anna = ClientDirectory::add(db, SalonCards::client("Иванова Анна", 1), saved);
    ClientAccount::dropDraft(db, cancelled);
    EXPECT_EQ(count(db, "select count(*) from SKASSA where kod_sclient = :k", anna), 2);
    EXPECT_EQ(count(db, "select count(*) from ABONEMENTCLIENT where kod_sclient = :k", anna), 1);
    EXPECT_EQ(count(db, "select count(*) from ABONEMENTCLIENTSERVICE where kod_sclient = :k", anna), 2);
    // No rows remain under a negative client key, and the counter sale with client 0 is untouched.
    EXPECT_EQ(count(db, "select count(*) from SKASSA where kod_sclient < 0"), 0);
    EXPECT_EQ(count(db, "select count(*) from ABONEMENTCLIENT where kod_sclient < 0"), 0);
    EXPECT_EQ(count(db, "select count(*) from ABONEMENTCLIENTSERVICE where kod_sclient < 0"), 0);
    EXPECT_EQ(count(db, "select count(*) from SKASSA where kod_sclient = 0"), 1);
    // 1000 + 500 paid in, against 6000 for the subscription sold without a card.
    EXPECT_EQ(ClientBalance::of(db, anna), rub("1500") - rub("6000"));
}

// A cancelled card takes the cash order printed for its payment along: the
// order never stays without its cash row.
TEST_F(Subscriptions, ACancelledCardsCashOrderGoesWithItsPayment)
{
    const qint64 draft = ClientAccount::newDraft();
    CashOperation paid;
    paid.KassaData = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    paid.amount = rub("500");
    paid.kod_sarticle = 1;
    paid.kod_sclient = draft;
    // The draft's payment is added together with a cash order, so kod_ko is non-zero.
    const SavedCashOperation saved = CashOperations::add(db, paid, true);
    ASSERT_NE(saved.kod_ko, 0);
    // A second operation of 70 gets its own cash order.
    const qint64 counter = CashOperations::add(db, {paid.KassaData, true, true, rub("70"), 1}, true).kod_ko;
    ClientAccount::dropDraft(db, draft);
    EXPECT_EQ(count(db, "select count(*) from KO where kod = :k", saved.kod_ko), 0);
    EXPECT_EQ(count(db, "select count(*) from KO where kod = :k", counter), 1);
    // Only that second operation's cash row is left.
    EXPECT_EQ(count(db, "select count(*) from SKASSA"), 1);
}

// At start the rows of cards nobody has open any more go; a card open in
// this program keeps its rows, and so do saved clients and the counter's sales.
TEST_F(Subscriptions, TheStartDropsOnlyDraftsNobodyHolds)
{
    const qint64 orphan = ClientAccount::newDraft();
    // open holds its own draft key for as long as it lives; orphan and saved are plain draft keys
    // that no hold covers.
    const ClientAccount::DraftHold open(db);
    const qint64 saved = ClientAccount::newDraft();
    for (qint64 draft : {orphan, open.key(), saved}) {
        // Each key gets a subscription at the next proposed number with 1000 taken, plus a 500
        // advance.
        ClientSubscriptions::sell(db, draft, sale(Counters::propose(db, Counter::Subscription), 0, rub("1000")));
        ClientAccount::add(db, draft, {QDateTime(QDate(2026, 3, 2), QTime(10, 0)), rub("500"), true, "Предоплата", 1});
    }
    const qint64 anna = ClientDirectory::add(db, SalonCards::client("Иванова Анна", 1), saved);
    cash(db, 0, rub("70"));

    // Only orphan's rows are dropped. open is held, saved now belongs to Иванова Анна, and the
    // counter sale has no draft key. A second run finds nothing to drop.
    EXPECT_EQ(ClientAccount::dropOrphanDrafts(db), 1);
    for (const char *table : {"SKASSA", "ABONEMENTCLIENT", "ABONEMENTCLIENTSERVICE"}) {
        SCOPED_TRACE(table);
        const QString rowsOf = QStringLiteral("select count(*) from %1 where kod_sclient = :k").arg(table);
        EXPECT_EQ(count(db, rowsOf, orphan), 0);
        EXPECT_GT(count(db, rowsOf, open.key()), 0);
        EXPECT_GT(count(db, rowsOf, anna), 0);
    }
    EXPECT_EQ(count(db, "select count(*) from SKASSA where kod_sclient = 0"), 1);
    EXPECT_EQ(ClientAccount::dropOrphanDrafts(db), 0);
}

// A workstation killed while a new card is open, after it sold a
// subscription and took the money: on a server another workstation starting
// meanwhile leaves the card alone; once the killed one is gone, the next
// start removes all it recorded, and the cash report no longer counts it.
TEST_F(Subscriptions, AKilledNewCardLeavesNothingAfterTheNextStart)
{
    // A counter sale of 70 gives the cash report a base to which the draft's money is added and
    // from which it is later removed.
    cash(db, 0, rub("70"));
    const ManagementReport &cashReport = managementReport(QStringLiteral("cash"));
    // Reads the calcSumma total of the cash report for March.
    const auto cashTotal = [&] {
        return reportJson(cashReport, readReport(TDM(db), cashReport, {{2026, 3, 1}, {2026, 3, 31}}))["totals"]
            .toObject()["calcSumma"].toDouble();
    };

    QProcess workstation;
    workstation.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // UNSAVED_CARD is a helper program run on the same database file with the type key. It prints
    // its draft key on one line, by which point the draft has two cash rows.
    workstation.start(QStringLiteral(UNSAVED_CARD), {db.filePath(), QString::number(type)});
    ASSERT_TRUE(workstation.waitForReadyRead(60000)) << "the card sold nothing";
    const qint64 draft = workstation.readLine().trimmed().toLongLong();
    ASSERT_TRUE(ClientAccount::isDraft(draft));
    EXPECT_EQ(count(db, "select count(*) from SKASSA where kod_sclient = :k", draft), 2);
    // On a server the live workstation still holds its draft, so a start elsewhere drops nothing.
    if (Engine::onServer(db)) {
        EXPECT_EQ(ClientAccount::dropOrphanDrafts(db), 0);
        EXPECT_EQ(count(db, "select count(*) from SKASSA where kod_sclient = :k", draft), 2);
    }
    workstation.kill();
    workstation.waitForFinished();
    // Before any drop the report counts 70 + 1000 + 500 = 1570.
    EXPECT_EQ(cashTotal(), 70 + 1000 + 500);

    // The server ends the killed workstation's session when it sees the
    // connection gone, which may be a moment after the kill.
    int dropped = 0;
    // Up to 200 tries, 50 ms apart (about ten seconds), stopping at the first drop.
    for (int attempt = 0; attempt < 200 && dropped == 0; ++attempt) {
        dropped = ClientAccount::dropOrphanDrafts(db);
        if (dropped == 0)
            QThread::msleep(50);
    }
    EXPECT_EQ(dropped, 1);
    for (const char *table : {"SKASSA", "ABONEMENTCLIENT", "ABONEMENTCLIENTSERVICE"})
        EXPECT_EQ(count(db, QStringLiteral("select count(*) from %1 where kod_sclient < 0").arg(table)), 0) << table;
    // The cash order table ends empty as well, and the report is back to the counter's 70.
    EXPECT_EQ(count(db, "select count(*) from KO"), 0);
    EXPECT_EQ(cashTotal(), 70);
}

// A payment taken off the client's card takes its cash order along, as the
// cash journal's removal does; another payment keeps its own.
TEST(ClientAccount, RemovingAPaymentTakesItsCashOrderAlong)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 anna = ClientDirectory::add(db, SalonCards::client("Иванова Анна", 1));
    CashOperation op;
    op.KassaData = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    op.amount = rub("500");
    op.kod_sclient = anna;
    op.KassaPrim = "Оплата";
    // Both payments are identical, and each gets its own cash order.
    const SavedCashOperation removed = CashOperations::add(db, op, true);
    const SavedCashOperation kept = CashOperations::add(db, op, true);
    ASSERT_NE(removed.kod_ko, 0);
    // Removing by the cash row's key also deletes that row's cash order, while the other pair
    // stays.
    ClientAccount::remove(db, removed.kod);
    EXPECT_EQ(count(db, "select count(*) from SKASSA where Kod = :k", removed.kod), 0);
    EXPECT_EQ(count(db, "select count(*) from KO where kod = :k", removed.kod_ko), 0);
    EXPECT_EQ(count(db, "select count(*) from SKASSA where kod_ko = :k", kept.kod_ko), 1);
    EXPECT_EQ(count(db, "select count(*) from KO where kod = :k", kept.kod_ko), 1);
}

TEST(ClientChanges, NamesTheClientsAWriteTouchedAndNoneForARollback)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 anna = SalonRows::client(db, "Иванова Анна", 1);
    const qint64 olga = SalonRows::client(db, "Петрова Ольга", 2);
    const qint64 done = order(db, anna, 2);
    // Watching starts here, and take() returns the clients touched since the previous take,
    // beginning with none.
    ClientChanges changes(db);
    EXPECT_EQ(kods(changes.take()), QList<qint64>());

    cash(db, olga, rub("100"));
    EXPECT_EQ(kods(changes.take()), QList<qint64>({olga}));
    serviceLine(db, done, rub("100"), 0, 0);
    EXPECT_EQ(kods(changes.take()), QList<qint64>({anna}));
    SqlQuery::run(db, "update ZPLAN set kod_sclient = :o where kod = :k", {{"o", olga}, {"k", done}});
    // Moving an order to another client touches both the old owner and the new one.
    EXPECT_EQ(kods(changes.take()), QList<qint64>({anna, olga}));
    SqlQuery::run(db, "delete from SKASSA");
    // Deleting every cash row touches only olga, the one client with cash.
    EXPECT_EQ(kods(changes.take()), QList<qint64>({olga}));
    {
        // The transaction goes out of scope with no commit call, so the write it held reports no
        // client.
        Transaction rolledBack(db);
        cash(db, anna, rub("5"));
    }
    EXPECT_EQ(kods(changes.take()), QList<qint64>());
    subscription(db, anna, 1, 0, {rub("10")});
    EXPECT_EQ(kods(changes.take()), QList<qint64>({anna}));
    // A subscription's rows change what its client owes in ways worked out
    // again, not moved by a known sum: the change is unknown.
    for (const char *write : {"update ABONEMENTCLIENT set abonementdateend = '2026-03-31'",
                              "update ABONEMENTCLIENTSERVICE set price = 0", "delete from ABONEMENTCLIENTSERVICE",
                              "delete from ABONEMENTCLIENT"}) {
        SqlQuery::run(db, write);
        const QList<ClientChanges::Touch> touches = changes.take();
        ASSERT_EQ(kods(touches), QList<qint64>({anna})) << write;
        EXPECT_FALSE(touches[0].balanceChange.has_value()) << write;
    }
}

// Each write moves the balances it touches by what the triggers recorded:
// the balance known before plus the change is the balance worked out after.
TEST(ClientChanges, MoveTheBalanceAsItIsWorkedOut)
{
    TestDatabase t;
    Database &db = t.db();
    const qint64 anna = SalonRows::client(db, "Иванова Анна", 1);
    const qint64 olga = SalonRows::client(db, "Петрова Ольга", 2);
    const qint64 done = order(db, anna, 2);
    const qint64 booked = order(db, anna, 1);
    // Starting point for anna: a completed order with a discounted service and discounted goods,
    // and a booked order whose line does not count yet.
    serviceLine(db, done, rub("1000.55"), 10, 5);
    goodsLine(db, done, rub("99.99"), 3, 7);
    serviceLine(db, booked, rub("400"), 0, 0);
    ClientChanges changes(db);
    // The writes run in order and build on one another: cash, then doubled cash, then lines added
    // marked and unmarked and ticks flipped. The booked order is then completed, counts changed
    // and the completed order moved to olga. Finally lines move between orders and rows are
    // deleted.
    const std::function<void()> writes[] = {
        [&] { cash(db, anna, rub("250.10")); },
        [&] { SqlQuery::run(db, "update SKASSA set KassaSumma = KassaSumma * 2"); },
        [&] { serviceLine(db, done, rub("333.33"), 12.5, 0); },
        [&] { serviceLine(db, done, rub("500"), 0, 0, false); },
        [&] { goodsLine(db, booked, rub("10"), 2, 0); },
        [&] { SqlQuery::run(db, "update ZSERVICE set ch = 1 - ch"); },
        [&] { SqlQuery::run(db, "update ZPLAN set zakaztype = 2 where kod = :k", {{"k", booked}}); },
        [&] { SqlQuery::run(db, "update ZMATERIAL set materialcount = 5"); },
        [&] { SqlQuery::run(db, "update ZPLAN set kod_sclient = :o where kod = :k", {{"o", olga}, {"k", done}}); },
        [&] { SqlQuery::run(db, "update ZSERVICE set kod_zplan = :b where kod_zplan = :d", {{"b", booked}, {"d", done}}); },
        [&] { SqlQuery::run(db, "delete from ZMATERIAL where kod_zplan = :b", {{"b", booked}}); },
        [&] { SqlQuery::run(db, "delete from ZPLAN where kod = :b", {{"b", booked}}); },
        [&] { SqlQuery::run(db, "delete from ZSERVICE"); },
        [&] { SqlQuery::run(db, "delete from SKASSA"); },
    };
    int step = 0;
    for (const auto &write : writes) {
        SCOPED_TRACE(step++);
        // Balances are read before each write, so every touch is checked against its own starting
        // point.
        const Money annaBefore = ClientBalance::of(db, anna), olgaBefore = ClientBalance::of(db, olga);
        write();
        for (const ClientChanges::Touch &touch : changes.take()) {
            if (touch.kod <= 0)
                continue;   // a line left without its order
            ASSERT_TRUE(touch.kod == anna || touch.kod == olga);
            ASSERT_TRUE(touch.balanceChange.has_value());
            EXPECT_EQ((touch.kod == anna ? annaBefore : olgaBefore) + *touch.balanceChange,
                      ClientBalance::of(db, touch.kod));
        }
    }
    // By the end anna has no cash, her completed order belongs to olga and the other order is
    // deleted, so she owes nothing.
    EXPECT_EQ(ClientBalance::of(db, anna), Money());

    // A subscription's value is not the sum of its rows: worked out anew.
    subscription(db, anna, 1, 0, {rub("10")});
    const QList<ClientChanges::Touch> sold = changes.take();
    ASSERT_EQ(kods(sold), QList<qint64>({anna}));
    // The sale reports anna without a change value, as the subscription writes in the previous
    // test did.
    EXPECT_FALSE(sold.first().balanceChange.has_value());
}
