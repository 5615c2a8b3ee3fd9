#include "cash/cash_operations.h"
#include "cash/cash_orders.h"
#include "core/counters.h"
#include "core/db/sql_query.h"
#include "core/directories/program_params.h"
#include "support/refusal.h"
#include "support/salon_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using SalonRows::rub;

namespace {

class CashDesk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramParams params = ProgramParamsStore::read(db());
        params.KO1 = 10;
        params.KO2 = 40;
        params.PRNDS = 18;
        ProgramParamsStore::write(db(), params);
    }
    Database &db() { return salon.db(); }

    CashOperation operation(bool income, bool cash, const char *amount) const
    {
        CashOperation op;
        op.KassaData = QDateTime(QDate(2026, 3, 2), QTime(10, 15));
        op.pr_rash = income;
        op.KassaMoney = cash;
        op.amount = rub(amount);
        op.KassaPrim = QStringLiteral("Примечание");
        return op;
    }
    Money stored(qint64 kod)
    {
        return Money::fromUnits(
            SqlQuery::scalar(db(), "select KassaSumma from SKASSA where Kod = :k", {{"k", kod}}).toLongLong());
    }
    qint64 count(const char *table)
    {
        return SqlQuery::scalar(db(), QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toLongLong();
    }

    TestDatabase salon;
};

} // namespace

// An expense is stored negative, whatever the way of payment; a cash order
// goes only with cash money and is numbered in its own kind's sequence.
TEST_F(CashDesk, SignAndCashOrderFollowKindAndMoney)
{
    struct Case {
        bool income, cash, cashOrder;
        const char *stored;
        int kotype;                 // 0: no cash order
        qint64 konomer;
    } cases[] = {
        {true, true, true, "1500", 1, 11},
        {false, true, true, "-1500", 2, 41},
        {false, false, true, "-1500", 0, 0},
        {true, true, false, "1500", 0, 0},
        {true, true, true, "1500", 1, 12},
    };
    for (const Case &c : cases) {
        const SavedCashOperation saved = CashOperations::add(db(), operation(c.income, c.cash, "1500"), c.cashOrder);
        EXPECT_EQ(stored(saved.kod), rub(c.stored));
        EXPECT_EQ(SqlQuery::scalar(db(), "select KO from SKASSA where Kod = :k", {{"k", saved.kod}}).toBool(),
                  c.kotype != 0);
        if (c.kotype == 0) {
            EXPECT_EQ(saved.kod_ko, 0);
            continue;
        }
        const CashOrder order = CashOrders::read(db(), saved.kod_ko);
        EXPECT_EQ(int(order.kotype), c.kotype);
        EXPECT_EQ(order.konomer, c.konomer);
        EXPECT_EQ(order.kosumma, rub("1500"));
        EXPECT_EQ(order.kokredit, c.income ? QString() : QStringLiteral("50-1"));
        EXPECT_EQ(order.koprnds, Percent::fromWhole(18));
        EXPECT_EQ(order.kodata, QDate(2026, 3, 2));
    }
    EXPECT_EQ(Counters::current(db(), Counter::IncomeCashOrder), 12);
    EXPECT_EQ(Counters::current(db(), Counter::ExpenseCashOrder), 41);
}

// The edited expense reads back unsigned under its kind and is stored
// negative again; saving without "Печать КО" keeps the cash order it has;
// the person of the row is not rewritten.
TEST_F(CashDesk, EditingAnExpenseKeepsItsSignAndPerson)
{
    const qint64 employee = SalonRows::employee(db(), QStringLiteral("Иванова Ольга"));
    CashOperation op = operation(false, true, "250");
    op.kod_swork = employee;
    const SavedCashOperation saved = CashOperations::add(db(), op, true);
    EXPECT_EQ(CashOrders::read(db(), saved.kod_ko).kofio, QStringLiteral("Иванова Ольга"));

    CashOperation read = CashOperations::read(db(), saved.kod);
    EXPECT_FALSE(read.pr_rash);
    EXPECT_EQ(read.amount, rub("250"));
    read.kod_swork = 0;
    const SavedCashOperation edited = CashOperations::edit(db(), saved.kod, read, false);
    EXPECT_EQ(edited.kod_ko, saved.kod_ko);
    EXPECT_EQ(stored(saved.kod), rub("-250"));
    EXPECT_EQ(CashOperations::read(db(), saved.kod).kod_swork, employee);
    EXPECT_EQ(CashOperations::cashOrderOf(db(), saved.kod), saved.kod_ko);
    EXPECT_EQ(count("KO"), 1);
}

// One cash order per payment: every edit of a paid operation keeps its one
// cash order under its number, brought up to date with the row; turned to
// the other kind it takes that kind's next number, turned non-cash it has
// none, and only then does a later save issue a new one.
TEST_F(CashDesk, EditingAPaidOperationKeepsItsOneCashOrder)
{
    const qint64 client = SalonRows::client(db(), QStringLiteral("Петрова Анна"), 1);
    CashOperation op = operation(false, true, "250");
    op.kod_sclient = client;
    const SavedCashOperation saved = CashOperations::add(db(), op, true);
    ASSERT_EQ(CashOrders::read(db(), saved.kod_ko).konomer, 41);

    struct Edit {
        bool income, cash, cashOrder;
        const char *amount;
        QDate day;
        const char *person;
        int kotype;            // 0: the operation has no cash order after the edit
        qint64 konomer;
    } edits[] = {
        {false, true, true, "260", QDate(2026, 3, 3), "Петрова А.", 2, 41},
        {false, true, true, "270", QDate(2026, 3, 4), "", 2, 41},
        {false, true, false, "280", QDate(2026, 3, 4), "", 2, 41},
        {true, true, true, "290", QDate(2026, 3, 5), "", 1, 11},
        {true, false, true, "300", QDate(2026, 3, 5), "", 0, 0},
        {true, true, true, "310", QDate(2026, 3, 6), "", 1, 12},
    };
    for (const Edit &e : edits) {
        CashOperation changed = operation(e.income, e.cash, e.amount);
        changed.KassaData.setDate(e.day);
        changed.KassaPrim = QString::fromUtf8(e.amount);
        changed.person = QString::fromUtf8(e.person);
        const SavedCashOperation edited = CashOperations::edit(db(), saved.kod, changed, e.cashOrder);
        const qint64 kod_ko = CashOperations::cashOrderOf(db(), saved.kod);
        EXPECT_EQ(edited.kod_ko, kod_ko) << e.amount;
        EXPECT_EQ(count("KO"), e.kotype == 0 ? 0 : 1) << e.amount;
        if (e.kotype == 0) {
            EXPECT_EQ(kod_ko, 0) << e.amount;
            continue;
        }
        const CashOrder order = CashOrders::read(db(), kod_ko);
        EXPECT_EQ(int(order.kotype), e.kotype) << e.amount;
        EXPECT_EQ(order.konomer, e.konomer) << e.amount;
        EXPECT_EQ(order.kosumma, rub(e.amount)) << e.amount;
        EXPECT_EQ(order.kodata, e.day) << e.amount;
        EXPECT_EQ(order.koosn, QString::fromUtf8(e.amount)) << e.amount;
        EXPECT_EQ(order.kofio, e.person[0] ? QString::fromUtf8(e.person) : QStringLiteral("Петрова Анна")) << e.amount;
        EXPECT_EQ(order.kokredit, e.income ? QString() : QStringLiteral("50-1")) << e.amount;
    }
    // The first kept order stays the one it was issued as.
    EXPECT_EQ(Counters::current(db(), Counter::ExpenseCashOrder), 41);
}

// A typed number that another order of the kind has in that year is
// refused, naming that order, and nothing is stored; the same number in
// the other kind or another year is free. A number left as proposed moves
// past the numbers the year already has.
TEST_F(CashDesk, ATypedNumberAnotherOrderHasIsRefused)
{
    CashOrder seven = CashOrders::forOperation(db(), true, QDate(2026, 3, 2), rub("100"), "Петров", "Взнос");
    seven.konomer = 7;
    const qint64 kod = CashOrders::issue(db(), seven);
    ASSERT_EQ(Counters::current(db(), Counter::IncomeCashOrder), 7);

    struct Case {
        CashOrderKind kotype;
        qint64 konomer;
        QDate day;
        const char *refusal;     // empty: saved
    } cases[] = {
        {CashOrderKind::Incoming, 7, QDate(2026, 11, 30), "Кассовый ордер КО-1 №7 от 02.03.2026 уже есть: укажите другой номер!"},
        {CashOrderKind::Outgoing, 7, QDate(2026, 3, 2), ""},
        {CashOrderKind::Incoming, 7, QDate(2027, 1, 4), ""},
    };
    for (const Case &c : cases) {
        CashOrder typed = seven;
        typed.kotype = c.kotype;
        typed.konomer = c.konomer;
        typed.kodata = c.day;
        const qint64 before = count("KO");
        const QString message = refusal([&] { CashOrders::issue(db(), typed); });
        EXPECT_EQ(message, c.refusal[0] ? QString::fromUtf8(c.refusal) : QStringLiteral("(принято)"))
            << c.day.toString().toStdString();
        EXPECT_EQ(count("KO"), before + (c.refusal[0] ? 0 : 1));
    }
    EXPECT_EQ(Counters::current(db(), Counter::IncomeCashOrder), 7);

    // Renumbering another order to 7 is refused the same way.
    const qint64 eight = CashOrders::issue(db(), CashOrders::forOperation(db(), true, QDate(2026, 3, 3), rub("5"), "", ""));
    CashOrder renumbered = CashOrders::read(db(), eight);
    EXPECT_EQ(renumbered.konomer, 8);
    renumbered.konomer = 7;
    EXPECT_EQ(refusal([&] { CashOrders::edit(db(), eight, renumbered, nullptr, QTime(12, 0)); }),
              QStringLiteral("Кассовый ордер КО-1 №7 от 02.03.2026 уже есть: укажите другой номер!"));
    EXPECT_EQ(CashOrders::read(db(), eight).konomer, 8);

    // With the counter fallen back below numbers the year has, a proposal
    // and an operation's cash order pass over them.
    CashOrder six = seven;
    six.konomer = 6;
    CashOrders::issue(db(), six);
    EXPECT_EQ(CashOrders::proposeNumber(db(), CashOrderKind::Incoming, QDate(2026, 5, 1)), 9);
    const SavedCashOperation paid = CashOperations::add(db(), operation(true, true, "40"), true);
    EXPECT_EQ(CashOrders::read(db(), paid.kod_ko).konomer, 9);
    EXPECT_EQ(CashOrders::read(db(), kod).konomer, 7);
}

// Removing an operation takes its cash order along; removing a cash order
// takes the cash row posted for it.
TEST_F(CashDesk, RemovingTakesTheLinkedRowAlong)
{
    const SavedCashOperation withOrder = CashOperations::add(db(), operation(true, true, "100"), true);
    CashOperations::add(db(), operation(true, true, "100"));
    CashOperations::remove(db(), withOrder.kod);
    EXPECT_EQ(count("SKASSA"), 1);
    EXPECT_EQ(count("KO"), 0);

    CashOrder order = CashOrders::forOperation(db(), true, QDate(2026, 3, 2), rub("70"), "Петров", "Взнос");
    const qint64 kod = CashOrders::issueAndPost(db(), order, {}, QTime(9, 0));
    EXPECT_EQ(count("SKASSA"), 2);
    CashOrders::remove(db(), kod);
    EXPECT_EQ(count("SKASSA"), 1);
    EXPECT_EQ(Counters::current(db(), Counter::IncomeCashOrder), 12);
}

// A cash order keeps its own number when edited, even after later orders
// moved the counter on; moved to the other kind it takes its number there.
TEST_F(CashDesk, EditingACashOrderKeepsItsNumber)
{
    CashOrder first = CashOrders::forOperation(db(), true, QDate(2026, 3, 2), rub("100"), "Петров", "Взнос");
    const qint64 kod = CashOrders::issue(db(), first);
    CashOrders::issue(db(), CashOrders::forOperation(db(), true, QDate(2026, 3, 3), rub("5"), "", ""));
    ASSERT_EQ(Counters::current(db(), Counter::IncomeCashOrder), 12);

    CashOrder edited = CashOrders::read(db(), kod);
    edited.kosumma = rub("120");
    CashOrders::edit(db(), kod, edited, nullptr, QTime(12, 0));
    EXPECT_EQ(CashOrders::read(db(), kod).konomer, 11);
    EXPECT_EQ(Counters::current(db(), Counter::IncomeCashOrder), 12);

    edited.kotype = CashOrderKind::Outgoing;
    edited.konomer = CashOrders::proposeNumber(db(), CashOrderKind::Outgoing);
    CashOrders::edit(db(), kod, edited, nullptr, QTime(12, 0));
    EXPECT_EQ(CashOrders::read(db(), kod).konomer, 41);
    EXPECT_EQ(CashOrders::proposeNumber(db(), CashOrderKind::Outgoing), 42);

    // A typed number lower than the counter becomes the counter.
    CashOrder typed = first;
    typed.konomer = 7;
    CashOrders::issue(db(), typed);
    EXPECT_EQ(CashOrders::proposeNumber(db(), CashOrderKind::Incoming), 8);
}

// Posting: a journal order without a cash row gets one when edited with
// posting; the row keeps its person when the edit names no one.
TEST_F(CashDesk, PostingAnOrderWritesOrRewritesItsCashRow)
{
    const qint64 client = SalonRows::client(db(), QStringLiteral("Сидорова"), 1);
    CashOrder order = CashOrders::forOperation(db(), false, QDate(2026, 3, 2), rub("300"), "Сидорова", "Возврат");
    const qint64 kod = CashOrders::issue(db(), order);
    EXPECT_EQ(count("SKASSA"), 0);
    const CashOrderPosting toClient{client, 0};
    CashOrders::edit(db(), kod, order, &toClient, QTime(11, 30));
    ASSERT_EQ(count("SKASSA"), 1);
    order.kosumma = rub("320");
    const CashOrderPosting nobody;
    CashOrders::edit(db(), kod, order, &nobody, QTime(11, 30));
    const qint64 row = SqlQuery::scalar(db(), "select Kod from SKASSA").toLongLong();
    const CashOperation posted = CashOperations::read(db(), row);
    EXPECT_EQ(stored(row), rub("-320"));
    EXPECT_EQ(posted.kod_sclient, client);
    EXPECT_EQ(posted.kod_sarticle, 0);
    EXPECT_EQ(posted.KassaData, QDateTime(QDate(2026, 3, 2), QTime(11, 30)));
    EXPECT_EQ(CashOperations::cashOrderOf(db(), row), kod);
}
