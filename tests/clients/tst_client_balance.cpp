/*
 * Checks ClientBalance against a salon built only through the program's own commands, then against
 * the client list from dbClients, and then against a generated demo salon. WorkedSalon gives one
 * client cash, a discounted subscription and orders in three states, in which only the ticked
 * lines of the completed order count. It adds a second client with one payment and a third with no
 * rows at all. Each part is an optional Money that is empty when the client has no rows of that
 * kind. The exact balance keeps fractions of a kopeck, while onCard rounds each part to kopecks,
 * half to even, before subtracting.
 */
#include "cash/cash_operations.h"
#include "catalogues/discount_cards.h"
#include "catalogues/subscription_types.h"
#include "clients/client_balance.h"
#include "clients/client_directory.h"
#include "clients/client_subscriptions.h"
#include "clients/clients_datasets.h"
#include "core/db/sql_query.h"
#include "demo/demo_data.h"
#include "orders/order_book.h"
#include "orders/work_marks.h"
#include "support/gtest_qt.h"
#include "support/salon_cards.h"
#include "support/salon_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <optional>

using SalonRows::rub;

namespace {

// The day of every cash row, shift and order in WorkedSalon.
const QDate Day(2026, 3, 2);

// One client with a 10 % card, written through the salon's own commands:
//   cash rows       +5000,00 paid in, −300,00 given back, +1000,00 taken with the subscription
//   subscription    5 visits × 600,00 = 3000,00, less the card's 10 %        = 2700,00
//   executed order  haircut 1234,50 less 10 % card and 5 % promotion (15 %)  = 1049,325
//                   styling 800,00 not ticked as done                        — not counted
//                   shampoo 2 × 199,99 = 399,98 less the card's 10 %         =  359,982
//   order in work   colouring 900,00, not finished                           — not counted
//   booked order    colouring 2500,00                                        — not counted
// and another client whose one payment of 777,00 is none of the first's.
struct WorkedSalon {
    // Members are initialised in declaration order, so t must come before db, db before every key
    // built from it, and the silver card before the client who holds it.
    TestDatabase t;
    Database &db = t.db();
    qint64 master = SalonRows::employee(db, QStringLiteral("Анна"));
    qint64 silver = DiscountCards::add(db, QStringLiteral("Серебряная"), 10);
    qint64 client = ClientDirectory::add(db, SalonCards::client(QStringLiteral("Иванова Мария"), 1, silver));
    qint64 other = ClientDirectory::add(db, SalonCards::client(QStringLiteral("Петров Иван"), 2));
    // idle is given no rows at all, to show how a client with nothing is reported.
    qint64 idle = ClientDirectory::add(db, SalonCards::client(QStringLiteral("Сидорова Ольга"), 3));

    WorkedSalon()
    {
        SalonRows::shift(db, master, Day);
        // The worked client gets income of 5000 and a refund of 300; the other client gets 777.
        pay(client, true, "5000");
        pay(client, false, "300");
        pay(other, true, "777");

        SubscriptionTypeData manicure;
        manicure.abonementname = QStringLiteral("Маникюр");
        manicure.abonementcount = 5;
        manicure.services = {{QStringLiteral("Маникюр"), 3600, rub("100"), rub("600"), 40}};
        const qint64 type = SubscriptionTypes::add(db, manicure);
        // Selling also records the 1000 taken as a cash row, which is how sumkassa reaches 5700.
        ClientSubscriptions::sell(db, client, {1, type, {2026, 3, 1}, {2026, 3, 31}, 5, silver, rub("1000")});

        // Shampoo is inserted straight into SMATERIAL at the top level, then received, so the
        // order's goods line can refer to that delivery.
        const qint64 shampoo =
            SqlQuery(db, "insert into SMATERIAL (KOD_TOP, TTOP, MATERIALNAME) values (-1, 0, 'Шампунь')").insert();
        const qint64 delivery = SalonRows::receipt(db, shampoo, 5, 1, rub("120"), rub("199.99"));

        OrderDraft executed = draft({10, 0}, OrderState::InWork);
        executed.services = {service("Стрижка", "1234.50", 5), service("Укладка", "800", 0)};
        executed.goods = {{0, QStringLiteral("Шампунь"), 2, rub("199.99"), rub("120"), shampoo, delivery}};
        const qint64 done = OrderBook::book(db, executed).kod;
        const QList<OrderServiceLine> services = OrderBook::serviceLines(db, done);
        const QList<OrderGoodsLine> goods = OrderBook::goodsLines(db, done);
        // Completion marks only the first service line and the first goods line, so Укладка stays
        // unticked and adds nothing.
        WorkMarks::mark(db, done, WorkMarks::Mode::Completion,
                        {Day, {11, 0}, master, {services.at(0).kod}, {goods.at(0).kod}});

        // An order in work that is never marked and a booked order, both for the same client, must
        // add nothing to the balance.
        OrderDraft begun = draft({12, 0}, OrderState::InWork);
        begun.services = {service("Окрашивание", "900", 0)};
        OrderBook::book(db, begun);

        OrderDraft booked = draft({14, 0}, OrderState::Booked);
        booked.services = {service("Окрашивание", "2500", 0)};
        OrderBook::book(db, booked);
    }

    // A true income records money paid in and a false one money given back, both under article 1.
    void pay(qint64 who, bool income, const char *amount)
    {
        CashOperation op;
        op.KassaData = QDateTime(Day, QTime(9, 30));
        op.pr_rash = income;
        op.amount = rub(amount);
        op.kod_sarticle = 1;
        op.kod_sclient = who;
        CashOperations::add(db, op);
    }

    // Every order is for the worked client and master on Day, lasts an hour from start, and takes
    // its state from the caller.
    OrderDraft draft(QTime start, OrderState state) const
    {
        OrderDraft d;
        d.kod_sclient = client;
        d.clientName = QStringLiteral("Иванова Мария");
        d.kod_swork = master;
        d.date = Day;
        d.start = start;
        d.end = start.addSecs(3600);
        d.zakaztype = state;
        return d;
    }

    // A one-hour service line whose promotion is a whole percent that adds to the card's discount:
    // 10 % + 5 % = 15 % on the haircut.
    static OrderServiceLine service(const char *name, const char *price, int promotion)
    {
        OrderServiceLine l;
        l.zakazname = QString::fromUtf8(name);
        l.zakaztime = 3600;
        l.price = rub(price);
        l.zaction = Percent::fromWhole(promotion);
        return l;
    }
};

using Sum = std::optional<Money>;

} // namespace

TEST(ClientBalance, WorkedFiguresOfOneClient)
{
    WorkedSalon s;
    const ClientBalance::Parts parts = ClientBalance::parts(s.db, s.client);
    EXPECT_EQ(parts.sumkassa, Sum(rub("5700")));             // 5000 − 300 + 1000
    EXPECT_EQ(parts.SumAbonement_all, Sum(rub("2700")));
    EXPECT_EQ(parts.SumUslugi_all, Sum(rub("1049.325")));
    EXPECT_EQ(parts.SumMaterial_all, Sum(rub("359.982")));
    // Exact: 5700 − 2700 − 1049,325 − 359,982.
    EXPECT_EQ(parts.calcbalance(), rub("1590.693"));
    // Each sum in kopecks first (1049,325 to even is 1049,32): 5700 − 2700 − 1049,32 − 359,98.
    EXPECT_EQ(parts.onCard(), rub("1590.70"));
    // The debt is the card balance with its sign turned.
    EXPECT_EQ(parts.debt(), rub("-1590.70"));

    // The single-client calls give the same exact and kopeck figures as parts does.
    EXPECT_EQ(ClientBalance::of(s.db, s.client), rub("1590.693"));
    EXPECT_EQ(ClientBalance::onCard(s.db, s.client), rub("1590.70"));
    // The list names client twice, yet the hash holds one balance per key, and idle reads as zero.
    const QHash<qint64, Money> balances = ClientBalance::of(s.db, QList<qint64>{s.client, s.other, s.idle, s.client});
    EXPECT_EQ(balances.value(s.client), rub("1590.693"));
    EXPECT_EQ(balances.value(s.other), rub("777"));
    EXPECT_EQ(balances.value(s.idle), Money());
    EXPECT_EQ(ClientBalance::onCard(s.db, QList<qint64>{s.other}).value(s.other), rub("777"));

    // Another client's payment is that client's alone; a client with no rows is absent.
    const QHash<qint64, ClientBalance::Parts> all = ClientBalance::partsOf(s.db);
    EXPECT_EQ(all.value(s.other).sumkassa, Sum(rub("777")));
    // The other client has no orders, so its services part is empty rather than zero.
    EXPECT_EQ(all.value(s.other).SumUslugi_all, Sum());
    EXPECT_FALSE(all.contains(s.idle));
    EXPECT_EQ(all.value(s.client).calcbalance(), rub("1590.693"));
}

// The client list shows the same parts and the exact balance.
TEST(ClientBalance, WorkedFiguresInTheClientList)
{
    WorkedSalon s;
    const Dataset clients = dbClients(s.db);
    // Finds a client's row by kod, giving -1 when the client is absent.
    const auto row = [&](qint64 kod) {
        for (int r = 0; r < clients.rowCount(); ++r)
            if (clients.value(r, u"kod").toLongLong() == kod)
                return r;
        return -1;
    };
    // A NULL column becomes an empty Sum, which matches how parts reports a kind with no rows.
    const auto sum = [&](int r, const char16_t *column) {
        return clients.isNull(r, column) ? Sum() : Sum(clients.money(r, column));
    };
    const int maria = row(s.client);
    ASSERT_GE(maria, 0);
    EXPECT_EQ(sum(maria, u"sumkassa"), Sum(rub("5700")));
    EXPECT_EQ(sum(maria, u"SumAbonement_all"), Sum(rub("2700")));
    EXPECT_EQ(sum(maria, u"SumUslugi_all"), Sum(rub("1049.325")));
    EXPECT_EQ(sum(maria, u"SumMaterial_all"), Sum(rub("359.982")));
    EXPECT_EQ(clients.money(maria, u"calcbalance"), rub("1590.693"));

    const int ivan = row(s.other);
    ASSERT_GE(ivan, 0);
    EXPECT_EQ(clients.money(ivan, u"calcbalance"), rub("777"));
    const int olga = row(s.idle);
    ASSERT_GE(olga, 0);
    // The idle client is listed with a zero balance, whereas partsOf leaves that client out.
    EXPECT_EQ(clients.money(olga, u"calcbalance"), Money());
}

// The balance of one client agrees with the directory's column for every
// client of a demo salon: both count the same rows the same way.
TEST(ClientBalance, AgreesWithTheDirectoryForEveryClient)
{
    TestDatabase salon;
    // A year of generated work for 60 clients gives many mixes of cash, subscriptions and orders
    // to compare.
    DemoData::fill(salon.db(), {.years = 1, .masters = 3, .ordersPerDay = 8, .clients = 60, .today = {2026, 3, 1}});
    const Dataset clients = dbClients(salon.db());
    ASSERT_GT(clients.rowCount(), 0);
    const int kod = clients.requireIndex(u"kod");
    const int balance = clients.requireIndex(u"calcbalance");
    QList<qint64> keys;
    for (const QVariantList &row : clients.rows)
        keys << row[kod].toLongLong();
    // Every listed client's balance is fetched in one call.
    const QHash<qint64, Money> balances = ClientBalance::of(salon.db(), keys);
    int nonZero = 0;
    for (const QVariantList &row : clients.rows) {
        const Money expected = row[balance].value<Money>();
        EXPECT_EQ(balances.value(row[kod].toLongLong()), expected) << row[kod].toLongLong();
        nonZero += expected != Money() ? 1 : 0;
    }
    // Counting non-zero balances keeps the comparison from passing only because both sides are
    // zero.
    EXPECT_GT(nonZero, 0);
}
