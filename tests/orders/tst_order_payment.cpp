#include "cash/cash_orders.h"
#include "core/db/sql_query.h"
#include "orders/order_payment.h"
#include "support/salon_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using SalonRows::rub;

namespace {

class OrderPaymentTest : public ::testing::Test
{
protected:
    Database &db() { return salon.db(); }

    CashOperation cashIncome(const Money &amount, bool cash = true)
    {
        CashOperation op;
        op.KassaData = QDateTime(QDate(2026, 3, 2), QTime(15, 0));
        op.KassaMoney = cash;
        op.amount = amount;
        return op;
    }

    TestDatabase salon;
    qint64 client = SalonRows::client(db(), QStringLiteral("Орлова Мария"), 1);
};

} // namespace

// A client who owes 1500 overall (an executed order of 2000, a subscription
// of 1000, 1500 paid) is proposed 1500; paid in cash, the debt is gone and
// the cash order is made out to the client.
TEST_F(OrderPaymentTest, ProposesTheWholeDebtAndSettlesIt)
{
    const qint64 order = SalonRows::order(db(), client, 2);
    SalonRows::serviceLine(db(), order, rub("2000"), 0, 0);
    SalonRows::subscription(db(), client, 1, 0, {rub("1000")});
    SalonRows::cash(db(), client, rub("1500"));

    OrderPaymentFigures f = OrderPayment::figures(db(), client, order);
    EXPECT_EQ(f.balance, rub("-1500"));
    EXPECT_EQ(f.ordered, rub("2000"));
    EXPECT_EQ(f.proposed, rub("1500"));

    const SavedCashOperation paid = OrderPayment::pay(db(), client, order, cashIncome(f.proposed), true);
    const CashOperation stored = CashOperations::read(db(), paid.kod);
    EXPECT_EQ(stored.kod_zplan, order);
    EXPECT_EQ(stored.kod_sclient, client);
    const CashOrder cashOrder = CashOrders::read(db(), paid.kod_ko);
    EXPECT_EQ(cashOrder.kotype, CashOrderKind::Incoming);
    EXPECT_EQ(cashOrder.kofio, QStringLiteral("Орлова Мария"));
    EXPECT_EQ(cashOrder.kosumma, rub("1500"));

    f = OrderPayment::figures(db(), client, order);
    EXPECT_EQ(f.balance, Money());
    EXPECT_EQ(f.proposed, Money());
}

// Non-cash money gets no cash order even when one is asked for.
TEST_F(OrderPaymentTest, NonCashPaymentHasNoCashOrder)
{
    const SavedCashOperation paid = OrderPayment::pay(db(), client, 0, cashIncome(rub("300"), false), true);
    EXPECT_EQ(paid.kod_ko, 0);
    EXPECT_EQ(SqlQuery::scalar(db(), "select count(*) from KO").toLongLong(), 0);
    EXPECT_EQ(OrderPayment::figures(db(), client, 0).balance, rub("300"));
    EXPECT_EQ(OrderPayment::figures(db(), client, 0).proposed, Money());
}

// An order not yet executed is worth nothing to pay, but the client's debt
// from other orders is still proposed; the debt is rounded to the kopeck,
// half to even.
TEST_F(OrderPaymentTest, DebtOfOtherOrdersRoundedToTheKopeck)
{
    const qint64 done = SalonRows::order(db(), client, 2);
    SalonRows::serviceLine(db(), done, rub("20.01"), 50, 0);        // 10.005
    SalonRows::goodsLine(db(), done, rub("10"), 3, 0, false);       // not performed: not charged
    const qint64 booked = SalonRows::order(db(), client, 0);
    SalonRows::serviceLine(db(), booked, rub("500"), 0, 0);

    const OrderPaymentFigures f = OrderPayment::figures(db(), client, booked);
    EXPECT_EQ(f.ordered, Money());
    EXPECT_EQ(f.balance, rub("-10.00"));
    EXPECT_EQ(f.proposed, rub("10.00"));
    EXPECT_EQ(OrderPayment::figures(db(), client, done).ordered, rub("10.00"));
}
