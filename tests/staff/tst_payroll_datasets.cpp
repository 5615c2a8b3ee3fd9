/*
 * Tests the payroll datasets opened through TDM. dbRashetSalary computes each listed employee's
 * columns for the month containing "dat". dbInfoVipRabota lists a master's completed work in a
 * period, dbBonusWork lists bonuses and fines, and dbSalary lists saved sheets with what is still
 * to pay. Each case writes rows with the JournalRows helpers and reads values back as shown text,
 * where "" is a column the dataset left empty, distinct from "0".
 */
#include "core/data_module.h"
#include "core/db/sql_query.h"
#include "support/gtest_qt.h"
#include "support/journal_rows.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <functional>

using namespace JournalRows;

namespace {

const QDate March(2026, 3, 1);
QDate day(int d) { return QDate(2026, 3, d); }

// Column and the value it must show; "" is an empty value.
using Expected = QList<std::pair<const char *, const char *>>;

// One case. rows writes data for the master, and expected lists the columns to check. The defaults
// hire the master before March with no dismissal.
struct PayrollCase {
    const char *name;
    std::function<void(Database &, qint64 master)> rows;
    Expected expected;
    QDate hired = QDate(2025, 1, 1);
    QDate dismissed = {};
};

// The master's completed work of March: what earns a share and what does not.
void pieceWork(Database &db, qint64 master)
{
    const qint64 other = employee(db, "Другой мастер", QDate(2025, 1, 1));
    const qint64 c = client(db, "Клиентка");
    shift(db, master, day(2), QTime(9, 0), QTime(18, 0));
    mark(db, master, day(3), "Б");   // a day mark is a schedule entry too
    shift(db, other, day(5), QTime(9, 0), QTime(18, 0));

    // The order's 40 is the master's percent. The first line earns 40% of 1000 less its 200 cost,
    // 320, plus its prsalary of 10% of the same 800, 80. The abonement earns 40% and 5% of 500
    // less 100, which is 160 and 20.
    const qint64 done = order(db, {c, master, day(2), 2, rub("40")});
    serviceLine(db, done, {.price = rub("1000"), .cost = rub("200"), .prsalary = rub("10")});   // 320 + 80
    serviceLine(db, done, {.abonement = 7, .abonementPrice = rub("500"), .abonementCost = rub("100"),
                           .abonementPr = rub("5")});                                              // 160 + 20
    serviceLine(db, done, {.price = rub("999"), .ch = false});
    // Two units at 150 less 100 each give 100, of which 40% is 40.
    goodsLine(db, done, "Шампунь", rub("150"), rub("100"), 2);                                    // 40
    // Day 3 has only a sick mark, which still counts as an entry, so this 100 line earns 40.
    serviceLine(db, order(db, {c, master, day(3), 2, rub("40")}), {.price = rub("100")});         // 40

    // None of the four 5000 lines earns anything. One order is only begun, one has no entry for
    // this master on day 5, one is in April, and one belongs to the other master.
    serviceLine(db, order(db, {c, master, day(2), 1, rub("40")}), {.price = rub("5000")});        // work begun only
    serviceLine(db, order(db, {c, master, day(5), 2, rub("40")}), {.price = rub("5000")});        // no entry that day
    serviceLine(db, order(db, {c, master, QDate(2026, 4, 2), 2, rub("40")}), {.price = rub("5000")});
    serviceLine(db, order(db, {c, other, day(5), 2, rub("40")}), {.price = rub("5000")});
}

// Each test gets a fresh database and a data module bound to it.
class Payroll : public ::testing::Test
{
protected:
    TestDatabase t;
    TDM dm{t.db()};
};

} // namespace

TEST_F(Payroll, EveryColumnOfTheMonth)
{
    // Salary 16 800 over a calendar of 168 hours: 100 an hour, 800 a day of 8 hours.
    const PayrollCase cases[] = {
        {"whole hours of each work shift of the month",
         [](Database &db, qint64 w) {
             shift(db, w, day(2), QTime(9, 0), QTime(17, 30));
             shift(db, w, day(3), QTime(10, 0), QTime(18, 0));
             // 9:00 to 17:30 gives 8 whole hours and 10:00 to 18:00 gives 8, while the February
             // shift is outside March, so 16 hours earn 1600. Sums with no rows show "", but
             // sdelnoe and itogpremia show "0".
             shift(db, w, QDate(2026, 2, 27), QTime(9, 0), QTime(18, 0));
         },
         {{"otrabotano", "16"}, {"prcalendar", "168"}, {"oklad", "1600"}, {"countBolnichn", "0"}, {"Bolnichn", "0"},
          {"sumprice", ""}, {"sdelnoe_service", ""}, {"summaterialpr", ""}, {"sdelnoe", "0"}, {"premia", ""},
          {"shtraf", ""}, {"itogpremia", "0"}}},
        {"sick and leave days by their code; other marks pay nothing",
         [](Database &db, qint64 w) {
             // The two Б marks on one day count twice, giving 1600. О, К, Г and Д are leave, 4
             // days or 3200, and В and ПР pay nothing. With no shifts, otrabotano and oklad stay
             // empty.
             for (const char *tp : {"Б", "Б", "О", "К", "Г", "Д", "В", "ПР"})
                 mark(db, w, day(10), tp);
         },
         {{"otrabotano", ""}, {"oklad", ""}, {"countBolnichn", "2"}, {"Bolnichn", "1600"},
          {"countOtpusknie", "4"}, {"Otpusknie", "3200"}}},
        {"the four piece-work sums and the goods share",
         pieceWork,
         {{"sumprice", "360"}, {"sumprice1", "80"}, {"abonement_sumprice", "160"}, {"abonement_sumprice1", "20"},
          {"sdelnoe_service", "620"}, {"summaterialpr", "40"}, {"sdelnoe", "660"}}},
        {"goods only: sdelnoe is the goods share",
         [](Database &db, qint64 w) {
             // Two units of 150 less 100 at 10% give 10, and this goods share alone makes up
             // sdelnoe.
             shift(db, w, day(2), QTime(9, 0), QTime(18, 0));
             goodsLine(db, order(db, {client(db, "К"), w, day(2), 2, rub("10")}), "Крем", rub("150"), rub("100"), 2);
         },
         {{"sdelnoe_service", ""}, {"summaterialpr", "10"}, {"sdelnoe", "10"}}},
        {"bonuses less fines dated in the month",
         [](Database &db, qint64 w) {
             // Both ends of the month count and April's bonus does not, so 1000 + 500.50 less the
             // 2000 fine is -499.5.
             bonus(db, w, day(1), rub("1000"), false);
             bonus(db, w, day(31), rub("500.50"), false);
             bonus(db, w, day(15), rub("2000"), true);
             bonus(db, w, QDate(2026, 4, 1), rub("700"), false);
         },
         {{"premia", "1500.5"}, {"shtraf", "2000"}, {"itogpremia", "-499.5"}}},
        {"dismissed mid-month: only the days up to the dismissal count",
         [](Database &db, qint64 w) {
             shift(db, w, day(2), QTime(9, 0), QTime(18, 0));
             shift(db, w, day(12), QTime(9, 0), QTime(18, 0));
             mark(db, w, day(13), "Б");
             const qint64 c = client(db, "К");
             serviceLine(db, order(db, {c, w, day(2), 2, rub("10")}), {.price = rub("100")});
             // The day-12 items fall after the dismissal on the 10th, so only day 2's 9 hours and
             // 10% of 100 count.
             mark(db, w, day(12), "В");
             serviceLine(db, order(db, {c, w, day(12), 2, rub("10")}), {.price = rub("900")});
         },
         {{"otrabotano", "9"}, {"oklad", "900"}, {"countBolnichn", "0"}, {"sumprice", "10"}},
         QDate(2025, 1, 1), day(10)},
        {"hired mid-month: days before hiring do not count",
         [](Database &db, qint64 w) {
             shift(db, w, day(2), QTime(9, 0), QTime(18, 0));
             // Day 2 is before hiring on the 15th. 9:00 to 12:59 counts 3 whole hours, which pay
             // 300.
             shift(db, w, day(20), QTime(9, 0), QTime(12, 59));
         },
         {{"otrabotano", "3"}, {"oklad", "300"}},
         day(15)},
    };
    for (const PayrollCase &c : cases) {
        TestDatabase fresh;
        calendar(fresh.db(), 2026, 3, 168);
        const qint64 w = employee(fresh.db(), "Мастер", c.hired, c.dismissed, rub("16800"));
        c.rows(fresh.db(), w);
        // Any day of the month selects it. The row is looked up by id because pieceWork adds a
        // second employee.
        const Dataset rows = TDM(fresh.db()).open("dbRashetSalary", {{"dat", day(17)}});
        const int r = rowWhere(rows, "id", QString::number(w));
        ASSERT_GE(r, 0) << c.name;
        for (const auto &[column, value] : c.expected)
            EXPECT_EQ(shown(rows, r, column), QString::fromUtf8(value)) << c.name << ": " << column;
    }
}

TEST_F(Payroll, MonthWithoutCalendarHoursGivesEmptyAmounts)
{
    // A calendar row of 0 hours is a month without a calendar, not a division by zero.
    calendar(t.db(), 2026, 4, 0);
    const qint64 w = employee(t.db(), "Мастер", QDate(2025, 1, 1), {}, rub("16800"));
    // April has a 0-hour calendar row and May has none, yet both still give 9 hours. Each pass
    // adds items only inside its own month.
    for (const QDate &month : {QDate(2026, 4, 1), QDate(2026, 5, 1)}) {
        shift(t.db(), w, month.addDays(1), QTime(9, 0), QTime(18, 0));
        mark(t.db(), w, month.addDays(2), "Б");
        mark(t.db(), w, month.addDays(3), "О");
        const Dataset rows = dm.open("dbRashetSalary", {{"dat", month}});
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(shown(rows, 0, "otrabotano"), "9");
        for (const char *column : {"oklad", "Bolnichn", "Otpusknie"})
            EXPECT_EQ(shown(rows, 0, column), "") << month.month() << " " << column;
    }
}

TEST_F(Payroll, WhoIsListedForTheMonth)
{
    calendar(t.db(), 2026, 3, 168);
    // Listed are those employed on some day of March, including one dismissed on the 1st and one
    // hired on the 31st. Those dismissed before March, hired after it, or deleted are not listed.
    const qint64 listed[] = {
        employee(t.db(), "Работает", QDate(2025, 1, 1)),
        employee(t.db(), "Уволена в марте", QDate(2025, 1, 1), day(1)),
        employee(t.db(), "Уволится позже", QDate(2025, 1, 1), QDate(2026, 9, 1)),
        employee(t.db(), "Принята в марте", day(31)),
    };
    employee(t.db(), "Уволена в феврале", QDate(2025, 1, 1), QDate(2026, 2, 28));
    employee(t.db(), "Принята в апреле", QDate(2026, 4, 1));
    employee(t.db(), "Удалена", QDate(2025, 1, 1), {}, {}, true);
    const Dataset rows = dm.open("dbRashetSalary", {{"dat", day(31)}});
    ASSERT_EQ(rows.rowCount(), int(std::size(listed)));
    // Rows come in the order the employees were added.
    for (int r = 0; r < rows.rowCount(); ++r)
        EXPECT_EQ(rows.integer(r, u"id"), listed[r]);
    EXPECT_EQ(dm.open("dbRashetSalary").rowCount(), 0) << "no month, no rows";
}

TEST_F(Payroll, WorkListSharesAddUpToThePieceWork)
{
    calendar(t.db(), 2026, 3, 168);
    const qint64 w = employee(t.db(), "Мастер", QDate(2025, 1, 1));
    pieceWork(t.db(), w);
    const Dataset work = dm.open("dbInfoVipRabota", {Period{day(1), day(31)}, {{"kod_swork", w}}});
    // There are four done items: the 1000 line, the abonement, the goods and day 3's line. The 999
    // line is not done, and the 5000 lines earn nothing.
    ASSERT_EQ(work.rowCount(), 4);
    Money total;
    for (int r = 0; r < work.rowCount(); ++r)
        total += work.money(r, u"Sotrudniku");
    const Dataset payroll = dm.open("dbRashetSalary", {{"dat", day(1)}});
    // The list's shares add up to dbRashetSalary's sdelnoe, 660.
    EXPECT_EQ(total, payroll.money(rowWhere(payroll, "id", QString::number(w)), u"sdelnoe"));

    const int goods = rowWhere(work, "ZakazName", "Шампунь");
    ASSERT_GE(goods, 0);
    EXPECT_EQ(shown(work, goods, "cnt"), "2");
    EXPECT_EQ(shown(work, goods, "pricesum"), "300");
    EXPECT_EQ(shown(work, goods, "Sotrudniku"), "40");
    EXPECT_EQ(shown(work, goods, "IspTime"), "11:00:00");
    const int abonement = rowWhere(work, "abonement_price", "500");
    // The abonement's share is 160 + 20 = 180.
    EXPECT_EQ(shown(work, abonement, "Sotrudniku"), "180");
    // The period's ends are both included.
    EXPECT_EQ(dm.open("dbInfoVipRabota", {Period{day(3), day(3)}, {{"kod_swork", w}}}).rowCount(), 1);
}

TEST_F(Payroll, BonusesAndFinesOfAPeriod)
{
    const qint64 w = employee(t.db(), "Мастер", QDate(2025, 1, 1));
    bonus(t.db(), w, day(1), rub("1000"), false);
    bonus(t.db(), w, day(31), rub("500"), true);
    bonus(t.db(), w, QDate(2026, 4, 1), rub("700"), false);
    const Dataset rows = dm.open("dbBonusWork", {Period{day(1), day(31)}, {{"kod_swork", w}}});
    ASSERT_EQ(rows.rowCount(), 2);
    // Row 1 is the fine: BonusSumma holds its amount and Summa holds it signed, -500. April's
    // bonus is outside the period.
    EXPECT_EQ(shown(rows, 1, "BonusSumma"), "500");
    EXPECT_EQ(shown(rows, 1, "Summa"), "-500");
    EXPECT_EQ(shown(rows, 0, "Summa"), "1000");
    EXPECT_EQ(shown(rows, 0, "WORKNAME"), "Мастер");
}

TEST_F(Payroll, SheetsWithWhatIsStillToPay)
{
    // Inserts a sheet directly. Its number is the month, it is dated the 5th, and it has the given
    // sum.
    auto sheet = [&](int month, int year, const char *sum) {
        return SqlQuery(t.db(), "insert into SALARY (salarynomer, salarydata, salarymonth, salaryyear, salarysumma)"
                                " values (:n, :dt, :m, :y, :s)")
            .bind("n", QString::number(month)).bind("dt", QStringLiteral("%1-%2-05").arg(year).arg(month, 2, 10, QChar('0')))
            .bind("m", month).bind("y", year).bind("s", rub(sum)).insert();
    };
    const qint64 paid = sheet(2, 2026, "50000");
    // Two outflows on the February sheet total -50000.01, 0.01 more than the sheet's sum. calcSum,
    // the sum plus the cash, is therefore -0.01.
    cash(t.db(), QDateTime(day(5), QTime(10, 0)), -rub("30000"), 0, true, paid);
    cash(t.db(), QDateTime(day(6), QTime(10, 0)), -rub("20000.01"), 0, true, paid);
    sheet(3, 2026, "1000");
    sheet(1, 2024, "700");
    employee(t.db(), "Иванова Анна", QDate(2025, 1, 1));

    const Dataset all = dm.open("dbSalary");
    ASSERT_EQ(all.rowCount(), 3);
    const int feb = rowWhere(all, "salarynomer", "2");
    EXPECT_EQ(shown(all, feb, "kssum"), "-50000.01");
    EXPECT_EQ(shown(all, feb, "calcSum"), "-0.01");
    EXPECT_EQ(shown(all, feb, "Naznashenie"), "Оплата труда за Февраль 2026");
    const int mar = rowWhere(all, "salarynomer", "3");
    // A sheet with no cash has an empty kssum, and its calcSum equals its sum.
    EXPECT_EQ(shown(all, mar, "kssum"), "");
    EXPECT_EQ(shown(all, mar, "calcSum"), "1000");

    // A name keeps the sheets of the months in which a matching employee counts.
    const Dataset named = dm.open("dbSalary", {{"fio", "иван%"}});
    EXPECT_EQ(named.rowCount(), 2);
    EXPECT_EQ(rowWhere(named, "salarynomer", "1"), -1);
    EXPECT_EQ(dm.open("dbSalary", {{"fio", "Петр%"}}).rowCount(), 0);
    // The period keeps the two 2026 sheets: February's and March's, the latter dated on the
    // period's last day.
    EXPECT_EQ(dm.open("dbSalary", Period{QDate(2026, 1, 1), day(5)}).rowCount(), 2);
    // The number filter ignores the spaces around it.
    EXPECT_EQ(dm.open("dbSalary", {{"salarynomer", " 3 "}}).rowCount(), 1);
}
