/*
 * These tests check how a cash day is worked out. The day's totals come from cash rows only.
 * Closing stores the counted amount, and that count opens the next day. A closed day refuses every
 * cash change until it is reopened, and only the last closed day can be reopened. The file also
 * checks the printed cash-book sheet and counting documents in words. Each test starts from the
 * fixture's four operations in a fresh TestDatabase. refusal() returns the message a call was
 * refused with, or "(принято)" when the call went through.
 */
#include "cash/cash_book_print.h"
#include "cash/cash_day.h"
#include "cash/cash_operations.h"
#include "cash/cash_orders.h"
#include "clients/client_account.h"
#include "core/db/sql_query.h"
#include "core/reports/amount_in_words.h"
#include "core/reports/document_sink.h"
#include "core/reports/word_document.h"
#include "support/refusal.h"
#include "support/salon_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

using SalonRows::rub;

namespace {

// The three dates are consecutive, so each day's opening balance is the closing of the day before.
const QDate Before(2026, 3, 1);
const QDate Day(2026, 3, 2);
const QDate After(2026, 3, 3);

// A day worked by hand: 1 000 cash taken the day before; on the day 500
// cash and 300 by card taken, 200 cash paid out, one КО-1 and one КО-2.
class CashDayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The 1 000 taken the day before is what opens Day.
        add(Before, true, true, "1000");
        income = add(Day, true, true, "500", true);
        // This is a card payment (cash false), so it stays out of the drawer: Day's income is 500,
        // not 800.
        add(Day, true, false, "300");
        expense = add(Day, false, true, "200", true);
    }
    Database &db() { return salon.db(); }

    // in sets pr_rash and cash sets KassaMoney. With cashOrder set, the add also issues a cash
    // order, and its kod_ko comes back next to the row's kod.
    SavedCashOperation add(const QDate &day, bool in, bool cash, const char *amount, bool cashOrder = false)
    {
        CashOperation op;
        op.KassaData = QDateTime(day, QTime(12, 0));
        op.pr_rash = in;
        op.KassaMoney = cash;
        op.amount = rub(amount);
        op.KassaPrim = QStringLiteral("Операция");
        op.person = QStringLiteral("Иванова Анна");
        return CashOperations::add(db(), op, cashOrder);
    }
    qint64 count(const char *table)
    {
        // The table name is pasted into the query text, so only the fixed table names of these
        // tests go here.
        return SqlQuery::scalar(db(), QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toLongLong();
    }

    TestDatabase salon;
    SavedCashOperation income;
    SavedCashOperation expense;
};

} // namespace

TEST_F(CashDayTest, TheDrawersDayIsWorkedFromCashOnly)
{
    // Worked through: opening 1000 + income 500 − expense 200 = closing 1300. The 300 by card
    // takes no part, and each order count is the one cash order issued on Day.
    const CashDay d = CashDays::of(db(), Day);
    EXPECT_EQ(d.opening, rub("1000"));
    EXPECT_EQ(d.income, rub("500"));
    EXPECT_EQ(d.expense, rub("200"));
    EXPECT_EQ(d.closing, rub("1300"));
    EXPECT_EQ(d.ordersIn, 1);
    EXPECT_EQ(d.ordersOut, 1);
    EXPECT_FALSE(d.closed);
}

// A difference needs a note; the count, not the books, opens the next day.
TEST_F(CashDayTest, ClosingStoresTheCountAndCarriesItOver)
{
    // A count of 1250 against books of 1300, with no note, is refused before anything reaches
    // KASSADAY.
    EXPECT_EQ(refusal([&] { CashDays::close(db(), Day, rub("1250"), {}, QStringLiteral("Петрова")); }),
              QStringLiteral("В кассе 1 250,00, а должно быть 1 300,00. Укажите в примечании причину расхождения!"));
    EXPECT_EQ(count("KASSADAY"), 0);

    const QDateTime at(Day, QTime(21, 5));
    // With a note, the difference of 1250 − 1300 = −50 is accepted. The explicit time makes
    // closedAt comparable.
    CashDays::close(db(), Day, rub("1250"), QStringLiteral("Сдача"), QStringLiteral("Петрова"), at);
    const CashDay d = CashDays::of(db(), Day);
    EXPECT_TRUE(d.closed);
    EXPECT_EQ(d.counted, rub("1250"));
    EXPECT_EQ(d.difference, rub("-50"));
    EXPECT_EQ(d.closedBy, QStringLiteral("Петрова"));
    EXPECT_EQ(d.closedAt, at);
    // The next day opens with the counted 1250, not the books' 1300.
    EXPECT_EQ(CashDays::of(db(), After).opening, rub("1250"));

    // Once only, in order, and never ahead of time.
    for (const QDate &day : {Day, Before, QDate::currentDate().addDays(1)})
        EXPECT_NE(refusal([&] { CashDays::close(db(), day, rub("0"), QStringLiteral("x"), QStringLiteral("П")); }),
                  QStringLiteral("(принято)"))
            << day.toString(Qt::ISODate).toStdString();
}

// Every kind of cash change dated on or before a closed day is refused, by
// the command and by plain SQL alike, with who closed it; after the day is
// reopened the same changes go through.
TEST_F(CashDayTest, AClosedDayRefusesEveryCashChangeAndAReopenedOneAcceptsIt)
{
    // The payment is dated 15:00 on Day, which falls inside the closed day.
    ClientPayment payment;
    payment.KassaData = QDateTime(Day, QTime(15, 0));
    payment.KassaSumma = rub("100");
    // The edited order keeps its own number through proposed. earlier is a new order numbered 500
    // and dated on an earlier, already covered day.
    CashOrder order = CashOrders::read(db(), income.kod_ko);
    order.kosumma = rub("700");
    order.proposed = order.konomer;
    CashOrder earlier = order;
    earlier.kodata = Before;
    earlier.konomer = 500;
    earlier.proposed = 0;
    // Each change is a named lambda, so the same set runs twice: refused while closed, accepted
    // after reopening.
    const std::pair<const char *, std::function<void()>> changes[] = {
        {"add", [&] { add(Day, true, true, "50"); }},
        {"add earlier", [&] { add(Before, true, true, "50"); }},
        {"edit", [&] { CashOperations::edit(db(), income.kod, CashOperations::read(db(), income.kod)); }},
        {"remove", [&] { CashOperations::remove(db(), expense.kod); }},
        {"client payment", [&] { ClientAccount::add(db(), 0, payment); }},
        {"cash order issue", [&] { CashOrders::issue(db(), earlier); }},
        {"cash order edit", [&] { CashOrders::edit(db(), income.kod_ko, order, nullptr, {}); }},
        {"cash order remove", [&] { CashOrders::remove(db(), expense.kod_ko); }},
        {"plain SQL", [&] { SqlQuery::run(db(), "update SKASSA set KassaSumma = 0"); }},
    };
    // The count equals the books, so the empty note is accepted.
    CashDays::close(db(), Day, rub("1300"), {}, QStringLiteral("Петрова"), QDateTime(Day, QTime(21, 5)));
    const qint64 rows = count("SKASSA");
    for (const auto &[name, change] : changes)
        EXPECT_EQ(refusal(change),
                  QStringLiteral("Касса за 02.03.2026 закрыта (закрыл Петрова, 02.03.2026 21:05): операции и кассовые "
                                 "ордера этого дня и прежних дней не добавляются, не изменяются и не удаляются."))
            << name;
    // The unchanged row count shows that refused changes left nothing stored.
    EXPECT_EQ(count("SKASSA"), rows);
    EXPECT_EQ(CashDays::of(db(), Day).closing, rub("1300"));
    // The day after the closed one stays open for changes.
    EXPECT_EQ(refusal([&] { add(After, true, true, "50"); }), QStringLiteral("(принято)"));

    CashDays::reopen(db(), Day);
    for (const auto &[name, change] : changes)
        EXPECT_EQ(refusal(change), QStringLiteral("(принято)")) << name;
}

TEST_F(CashDayTest, OnlyTheLastClosedDayReopens)
{
    // Days close in order, so Before is closed ahead of Day.
    CashDays::close(db(), Before, rub("1000"), {}, QStringLiteral("Петрова"));
    CashDays::close(db(), Day, rub("1300"), {}, QStringLiteral("Петрова"));
    // Before cannot reopen while the later Day is still closed.
    EXPECT_EQ(refusal([&] { CashDays::reopen(db(), Before); }),
              QStringLiteral("Касса закрыта и за 02.03.2026: сначала откройте её."));
    EXPECT_EQ(refusal([&] { CashDays::reopen(db(), After); }), QStringLiteral("Касса за 03.03.2026 не закрыта."));
    CashDays::reopen(db(), Day);
    // Reopening Day leaves Before as the last closed day.
    EXPECT_EQ(CashDays::lastClosed(db()), Before);
}

TEST_F(CashDayTest, TheCashBookSheetListsTheDaysOrders)
{
    // Cash taken without an order still reaches the day's totals: a line of
    // its own makes the sheet add up to them.
    add(Day, true, true, "120");
    QTemporaryDir folder;
    SavingDocumentSink sink(folder.path());
    // The sheet is written into the temporary folder, and print returns the path of the file it
    // wrote.
    const QString file = CashBookPrint::print(db(), Day, &sink, folder.filePath(QStringLiteral("book.docx")));
    WordDocument word;
    ASSERT_TRUE(word.OpenDoc(file));
    const QString text = word.bodyText();
    // 620 is the day's income, 500 + 120. 1420 is the closing, 1300 + 120.
    for (const QString &expected :
         {QStringLiteral("КАССА за 02.03.2026"), QStringLiteral("1000,00"), QStringLiteral("ПКО "),
          QStringLiteral("РКО "), QStringLiteral("Иванова Анна"), QStringLiteral("500,00"), QStringLiteral("200,00"),
          QStringLiteral("Без кассовых ордеров\n\n120,00"), QStringLiteral("620,00"), QStringLiteral("1420,00"), QStringLiteral("в количестве один приходных и один расходных")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('#'))) << text.toStdString();
}

TEST(CountInWords, WritesTheNumberOfDocuments)
{
    // The cases cover zero, the teens, compound tens and hundreds, and thousands, which take the
    // forms "одна" and "две".
    const std::pair<int, const char *> cases[] = {
        {0, "ноль"}, {1, "один"}, {2, "два"}, {11, "одиннадцать"}, {21, "двадцать один"},
        {105, "сто пять"}, {1001, "одна тысяча один"}, {2300, "две тысячи триста"},
    };
    for (const auto &[count, words] : cases)
        EXPECT_EQ(countInWords(count), QString::fromUtf8(words)) << count;
}
