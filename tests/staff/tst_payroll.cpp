/*
 * Tests payroll. PayrollCalculation::calculate turns a month's schedule, day marks, orders and
 * bonuses into one PayrollRow per employee. PayrollJournal stores those rows as one numbered sheet
 * per month, pays a sheet through the cash desk and deletes it. Each case builds its data with the
 * JournalRows helpers on a fresh TestDatabase, writing the calendar first because its hours set
 * the hourly rate. The journal tests save a sheet before paying, replacing or removing it, since
 * those calls take the sheet kod that save returns.
 */
#include "core/counters.h"
#include "core/data_module.h"
#include "core/db/sql_query.h"
#include "staff/payroll_calculation.h"
#include "staff/payroll_journal.h"
#include "support/gtest_qt.h"
#include "support/journal_rows.h"
#include "support/refusal.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <functional>

using namespace JournalRows;

namespace {

// Every test date falls in the month given by March, which is the month passed to calculate and
// save.
QDate day(int d) { return QDate(2026, 3, d); }
const PayrollMonth March{2026, 3};

// The money parts of a row as "oklad sdelnoe Premiistrafi Otpusknie Bolnichnie = Itog".
QString parts(const PayrollRow &r)
{
    // Itog comes from ItogNachislenie(), so the string also checks that the total equals the five
    // parts before it.
    return QStringLiteral("%1 %2 %3 %4 %5 = %6")
        .arg(r.oklad.toPlainString(), r.sdelnoe.toPlainString(), r.Premiistrafi.toPlainString(),
             r.Otpusknie.toPlainString(), r.Bolnichnie.toPlainString(), r.ItogNachislenie().toPlainString());
}

// One row of the edge-case table. rows fills the database for the employee id it receives, hours
// is the expected number of whole hours worked, and parts is the expected string from parts(). The
// defaults mean no dismissal and a 168-hour month.
struct Case {
    const char *name;
    std::function<void(Database &, qint64 master)> rows;
    qint64 hours;
    const char *parts;
    QDate dismissed = {};
    int calendarHours = 168;
};

// Counts sheets directly in SALARY, so the test can see that a refused save wrote nothing.
qint64 sheetCount(Database &db)
{
    return SqlQuery::scalar(db, "select count(*) from SALARY").toLongLong();
}

} // namespace

TEST(PayrollCalculation, EdgeCasesOfTheMonth)
{
    // A salary of 16 800 over 168 calendar hours: 100 an hour, 800 a day of 8.
    const Case cases[] = {
        {"no shifts: no salary, but sick pay and the work of a marked day",
         [](Database &db, qint64 w) {
             // The sick mark pays one 8-hour day, 800. It also counts as a schedule entry, so the
             // day-3 order earns 10% of 1000, which is 100, for a total of 900.
             mark(db, w, day(3), "Б");
             serviceLine(db, order(db, {client(db, "К"), w, day(3), 2, rub("10")}), {.price = rub("1000")});
         },
         0, "0 100 0 0 800 = 900"},
        {"an order on a day without a schedule entry earns nothing",
         [](Database &db, qint64 w) {
             shift(db, w, day(2), QTime(9, 0), QTime(18, 0));
             // The shift is on day 2 and the order on day 4, so only the 9 hours of salary, 900,
             // are paid.
             serviceLine(db, order(db, {client(db, "К"), w, day(4), 2, rub("10")}), {.price = rub("1000")});
         },
         9, "900 0 0 0 0 = 900"},
        {"a line not marked done earns nothing",
         [](Database &db, qint64 w) {
             shift(db, w, day(2), QTime(9, 0), QTime(18, 0));
             const qint64 o = order(db, {client(db, "К"), w, day(2), 2, rub("10")});
             // Only the 300 line is done, and 10% of it is 30.
             serviceLine(db, o, {.price = rub("1000"), .ch = false});
             serviceLine(db, o, {.price = rub("300")});
         },
         9, "900 30 0 0 0 = 930"},
        {"09:00 to 17:30 counts 8 hours",
         [](Database &db, qint64 w) { shift(db, w, day(2), QTime(9, 0), QTime(17, 30)); },
         8, "800 0 0 0 0 = 800"},
        {"sick and leave pay: a day of hours for each mark",
         [](Database &db, qint64 w) {
             // Б pays into Bolnichnie, 800. О and Д each pay one day into Otpusknie, 1600
             // together. В pays nothing.
             mark(db, w, day(2), "Б");
             mark(db, w, day(3), "О");
             mark(db, w, day(4), "Д");
             mark(db, w, day(5), "В");
         },
         0, "0 0 0 1600 800 = 2400"},
        {"dismissed on the 10th: nothing after it counts",
         [](Database &db, qint64 w) {
             shift(db, w, day(9), QTime(9, 0), QTime(18, 0));
             shift(db, w, day(11), QTime(9, 0), QTime(18, 0));
             mark(db, w, day(12), "Б");
             // The day-5 bonus is before the dismissal, so it counts. The day-11 shift and the
             // day-12 mark fall after the dismissal and drop out, leaving 900 + 500.
             bonus(db, w, day(5), rub("500"), false);
         },
         9, "900 0 500 0 0 = 1400", day(10)},
        {"fines above bonuses make the part negative",
         [](Database &db, qint64 w) {
             bonus(db, w, day(5), rub("1000"), false);
             // The 1500.50 fine less the 1000 bonus gives -500.5, which is also the total.
             bonus(db, w, day(6), rub("1500.50"), true);
         },
         0, "0 0 -500.5 0 0 = -500.5"},
        {"a calendar of 0 hours gives no salary parts",
         [](Database &db, qint64 w) {
             shift(db, w, day(2), QTime(9, 0), QTime(18, 0));
             mark(db, w, day(3), "Б");
             // Hours worked are still counted, but 0 calendar hours give no hourly rate, so every
             // money part is 0.
             mark(db, w, day(4), "О");
         },
         9, "0 0 0 0 0 = 0", {}, 0},
        {"a half kopeck goes to the even kopeck: 16 800 / 256 = 65.625",
         [](Database &db, qint64 w) { shift(db, w, day(2), QTime(9, 0), QTime(10, 0)); },
         1, "65.62 0 0 0 0 = 65.62", {}, 256},
        {"a third of a kopeck is dropped",
         [](Database &db, qint64 w) { shift(db, w, day(2), QTime(9, 0), QTime(10, 0)); },
         1, "16.63 0 0 0 0 = 16.63", {}, 1010},
    };
    for (const Case &c : cases) {
        TestDatabase t;
        // calendarHours divides the salary. 16800 / 1010 ≈ 16.634 drops to 16.63, while 16800 /
        // 256 = 65.625 rounds to the even kopeck, 65.62.
        calendar(t.db(), 2026, 3, c.calendarHours);
        const qint64 w = employee(t.db(), "Мастер", QDate(2025, 1, 1), c.dismissed, rub("16800"));
        c.rows(t.db(), w);
        // A single employee must give exactly one row, and that row is matched to the employee's
        // id.
        const QList<PayrollRow> rows = PayrollCalculation::calculate(TDM(t.db()), March);
        ASSERT_EQ(rows.size(), 1) << c.name;
        EXPECT_EQ(rows[0].kod_swork, w) << c.name;
        EXPECT_EQ(rows[0].otrabotano, c.hours) << c.name;
        EXPECT_EQ(parts(rows[0]), QString::fromUtf8(c.parts)) << c.name;
    }
}

TEST(PayrollCalculation, ANewSheetProposesThePreviousMonth)
{
    const auto text = [](const PayrollMonth &m) { return QStringLiteral("%1-%2").arg(m.year).arg(m.month); };
    // The proposed month is the one before the given date, so January rolls back to December of
    // the previous year.
    EXPECT_EQ(text(PayrollCalculation::proposedMonth(QDate(2027, 1, 14))), "2026-12");
    EXPECT_EQ(text(PayrollCalculation::proposedMonth(QDate(2026, 3, 31))), "2026-2");
}

class PayrollJournalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both months have 168 hours. Anna's 9 hours at 100 an hour give 900, and Olga has only
        // the 250.25 bonus, so March's sheet totals 1150.25.
        calendar(db(), 2026, 3, 168);
        calendar(db(), 2026, 4, 168);
        anna = employee(db(), "Анна", QDate(2025, 1, 1), {}, rub("16800"));
        olga = employee(db(), "Ольга", QDate(2025, 1, 1), {}, rub("8400"));
        shift(db(), anna, day(2), QTime(9, 0), QTime(18, 0));
        bonus(db(), olga, day(3), rub("250.25"), false);
    }
    Database &db() { return t.db(); }
    PayrollSheet sheet(const PayrollMonth &month, const QDate &date)
    {
        // The sheet number is the counter's proposal. The counter only reads 1 once the first save
        // has been made.
        return {QString::number(Counters::propose(db(), Counter::PayrollSheet)), date, month,
                PayrollCalculation::calculate(TDM(db()), month)};
    }
    // dbSalary lists the sheets with their totals and the part still unpaid (calcSum).
    Dataset sheets() { return TDM(db()).open("dbSalary"); }

    TestDatabase t;
    qint64 anna = 0, olga = 0;
};

TEST_F(PayrollJournalTest, OneSheetPerMonthWithTheRowsTotal)
{
    // Kod 0 asks for a new sheet. The last argument, false, keeps any payments already made.
    const qint64 first = PayrollJournal::save(db(), 0, sheet(March, QDate(2026, 4, 1)), false);
    EXPECT_EQ(Counters::current(db(), Counter::PayrollSheet), 1);
    Dataset rows = sheets();
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(shown(rows, 0, "salarysumma"), "1150.25") << "900 + 250.25, the sum of the rows";
    EXPECT_EQ(shown(rows, 0, "calcSum"), "1150.25") << "unpaid";

    // Adding March again overwrites its sheet: date and sum; the number stays.
    bonus(db(), anna, day(20), rub("100"), false);
    // sheetToSave finds March's existing sheet, so saving March again overwrites that sheet
    // instead of adding a second one.
    EXPECT_EQ(PayrollJournal::sheetToSave(db(), 0, March), first);
    EXPECT_EQ(PayrollJournal::save(db(), 0, sheet(March, QDate(2026, 4, 2)), false), first);
    rows = sheets();
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(shown(rows, 0, "salarynomer"), "1");
    EXPECT_EQ(shown(rows, 0, "salarydata"), "2026-04-02");
    EXPECT_EQ(shown(rows, 0, "salarysumma"), "1250.25");
    EXPECT_EQ(Counters::current(db(), Counter::PayrollSheet), 1);
    const Dataset annasPay = TDM(db()).open("dbWorkPaySalary", {{"kod_swork", anna}});
    ASSERT_EQ(annasPay.rowCount(), 1) << "the month's rows are replaced, not added to";
    EXPECT_EQ(shown(annasPay, 0, "WorkHour"), "9");
    EXPECT_EQ(shown(annasPay, 0, "WorkSalary"), "900");
    EXPECT_EQ(shown(annasPay, 0, "WorkBonus"), "100");
    // 1000 is Anna's 900 salary plus the 100 bonus added after the first save.
    EXPECT_EQ(shown(annasPay, 0, "WorkSalaryPay"), "1000");

    // Changing April's sheet to March writes March's sheet and leaves April's as it was.
    const qint64 april = PayrollJournal::save(db(), 0, sheet({2026, 4}, QDate(2026, 5, 1)), false);
    EXPECT_NE(april, first);
    // Saving under April's kod but with March's month goes into March's existing sheet and returns
    // that sheet's kod.
    EXPECT_EQ(PayrollJournal::save(db(), april, sheet(March, QDate(2026, 4, 3)), false), first);
    rows = sheets();
    EXPECT_EQ(shown(rows, rowWhere(rows, "kod", QString::number(april)), "salarymonth"), "4");
    EXPECT_EQ(shown(rows, rowWhere(rows, "kod", QString::number(first)), "salarydata"), "2026-04-03");

    // A sheet without rows is not saved.
    EXPECT_EQ(refusal([&] { PayrollJournal::save(db(), 0, {"9", QDate(2026, 5, 1), {2020, 1}, {}}, false); }),
              "За выбранный месяц начислять некому!");
    // Only the March and April sheets exist, because the empty sheet was refused before anything
    // was written.
    EXPECT_EQ(sheetCount(db()), 2);
}

TEST_F(PayrollJournalTest, PaidThroughTheCashDesk)
{
    const qint64 kod = PayrollJournal::save(db(), 0, sheet(March, QDate(2026, 4, 1)), false);
    // The note is built from the sheet's number and date.
    const QString note = PayrollJournal::paymentNote(db(), kod);
    EXPECT_EQ(note, "Оплата труда № 1 от 01.04.2026");
    const qint64 ko2 = Counters::current(db(), Counter::ExpenseCashOrder);
    // The fields are the payment date, paid in cash, print a cash order, and the note. The time is
    // joined to the date in the cash row. A cash payment with printing on returns the new cash
    // order's kod.
    const qint64 order = PayrollJournal::pay(db(), kod, {QDate(2026, 4, 5), true, true, note}, QTime(11, 30));
    ASSERT_GT(order, 0);
    EXPECT_EQ(Counters::current(db(), Counter::ExpenseCashOrder), ko2 + 1);
    SqlQuery ko(db(), "select kotype, konomer, kosumma, koosn, kodata from KO where kod=:k");
    ko.bind("k", order).exec();
    ASSERT_TRUE(ko.next());
    // The order has kotype 2, takes the next ExpenseCashOrder number, and carries the whole unpaid
    // 1150.25 with the note.
    EXPECT_EQ(ko.value(0).toInt(), 2);
    EXPECT_EQ(ko.value(1).toLongLong(), ko2 + 1);
    EXPECT_EQ(Money::fromUnits(ko.value(2).toLongLong()), rub("1150.25"));
    EXPECT_EQ(ko.value(3).toString(), note);

    SqlQuery cash(db(), "select KassaData, KassaMoney, KassaSumma, kod_ko, KO, pr_rash, a.ArticleName"
                        " from SKASSA s join SARTICLE a on a.Kod=s.kod_sarticle where kod_salary=:k");
    cash.bind("k", kod).exec();
    ASSERT_TRUE(cash.next());
    EXPECT_EQ(cash.value(0).toString(), "2026-04-05 11:30:00");
    EXPECT_EQ(cash.value(1).toInt(), 1);
    // The cash row is an outflow, so its sum is negative. It links to the order through kod_ko and
    // to the sheet through kod_salary.
    EXPECT_EQ(Money::fromUnits(cash.value(2).toLongLong()), -rub("1150.25"));
    EXPECT_EQ(cash.value(3).toLongLong(), order);
    EXPECT_EQ(cash.value(4).toInt(), 1);
    EXPECT_EQ(cash.value(5).toInt(), 0);
    EXPECT_EQ(cash.value(6).toString(), "Оплата труда");
    EXPECT_EQ(shown(sheets(), 0, "calcSum"), "0") << "paid in full";

    // One payment per sheet.
    EXPECT_EQ(refusal([&] { PayrollJournal::pay(db(), kod, {QDate(2026, 4, 6), true, false, note}, QTime(9, 0)); }),
              "По выбранному начислению уже произведена выплата!\nПлатеж не требуется!");

    // Saving the month again with its payments dropped makes it unpaid again,
    // its cash order gone with its cash row.
    EXPECT_TRUE(PayrollJournal::hasPayments(db(), kod));
    // Passing true drops the sheet's payments. The cash row and its cash order both go, and
    // calcSum returns to the full 1150.25.
    PayrollJournal::save(db(), 0, sheet(March, QDate(2026, 4, 1)), true);
    EXPECT_FALSE(PayrollJournal::hasPayments(db(), kod));
    EXPECT_EQ(SqlQuery::scalar(db(), "select count(*) from KO").toLongLong(), 0);
    EXPECT_EQ(shown(sheets(), 0, "calcSum"), "1150.25");
}

TEST_F(PayrollJournalTest, PaymentWithoutACashOrder)
{
    const qint64 kod = PayrollJournal::save(db(), 0, sheet(March, QDate(2026, 4, 1)), false);
    const qint64 april = PayrollJournal::save(db(), 0, sheet({2026, 4}, QDate(2026, 5, 1)), false);
    // In cash without "Печать КО", and by transfer whatever the box says.
    EXPECT_EQ(PayrollJournal::pay(db(), kod, {QDate(2026, 4, 5), true, false, "н"}, QTime(10, 0)), 0);
    // A transfer (false) makes no cash order even with printing on. Its cash row has KassaMoney 0,
    // where cash has 1.
    EXPECT_EQ(PayrollJournal::pay(db(), april, {QDate(2026, 5, 5), false, true, "н"}, QTime(10, 0)), 0);
    EXPECT_EQ(SqlQuery::scalar(db(), "select count(*) from KO").toLongLong(), 0);
    EXPECT_EQ(SqlQuery::scalar(db(), "select KassaMoney from SKASSA where kod_salary=:k", {{"k", kod}}).toInt(), 1);
    EXPECT_EQ(SqlQuery::scalar(db(), "select KassaMoney from SKASSA where kod_salary=:k", {{"k", april}}).toInt(), 0);
}

TEST_F(PayrollJournalTest, DeletingASheetTakesItsRowsAndPayments)
{
    const qint64 kod = PayrollJournal::save(db(), 0, sheet(March, QDate(2026, 4, 1)), false);
    const qint64 april = PayrollJournal::save(db(), 0, sheet({2026, 4}, QDate(2026, 5, 1)), false);
    PayrollJournal::pay(db(), kod, {QDate(2026, 4, 5), true, true, "н"}, QTime(10, 0));
    // Removing the sheet also removes its cash row and March's WORKPAYSALARY rows. April's sheet
    // and its two rows stay.
    PayrollJournal::remove(db(), kod);
    EXPECT_EQ(sheetCount(db()), 1);
    EXPECT_EQ(SqlQuery::scalar(db(), "select count(*) from SKASSA where kod_salary<>0").toLongLong(), 0);
    EXPECT_EQ(SqlQuery::scalar(db(), "select count(*) from WORKPAYSALARY where WorkPayMonth=3").toLongLong(), 0);
    EXPECT_EQ(SqlQuery::scalar(db(), "select count(*) from WORKPAYSALARY where WorkPayMonth=4").toLongLong(), 2);
    EXPECT_FALSE(PayrollJournal::hasPayments(db(), april));
}
