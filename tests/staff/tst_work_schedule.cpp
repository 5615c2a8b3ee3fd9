/*
 * Exercises the work schedule's store of one entry per employee and day: hours, day marks, turning
 * marks back into shifts, and clearing, all limited to each employee's employment. It also covers
 * the month's list of employees, cell texts, whole-hour counts, days off with holidays and their
 * transfers, and adding, editing and removing bonuses and fines. The Schedule fixture hires Anna
 * and Olga, with Olga dismissed on 10 March 2026, and reads back the sick mark's code. Its
 * entries() helper flattens the month into strings, so each step compares as one list.
 */
#include "core/db/sql_query.h"
#include "staff/work_bonus.h"
#include "staff/work_schedule.h"
#include "support/gtest_qt.h"
#include "support/journal_rows.h"
#include "support/refusal.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using namespace JournalRows;

namespace {

QDate day(int d) { return QDate(2026, 3, d); }

class Schedule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        anna = employee(db(), "Анна", QDate(2025, 1, 1));
        // Dismissed on the 10th.
        olga = employee(db(), "Ольга", QDate(2025, 1, 1), day(10));
        // The code of the mark whose TP is 'Б'; setMark takes this code, not the letter.
        sick = int(SqlQuery::scalar(db(), "select Kod from SSMENATYPE where TP='Б'").toLongLong());
    }
    Database &db() { return t.db(); }
    // Every entry of the month as "employee/day:text", in key order.
    QStringList entries()
    {
        const WorkSchedule::Month m = WorkSchedule::month(db(), 2026, 3);
        QStringList out;
        // Only days that hold an entry are listed, with employees in the month's order and days
        // ascending, so an empty day leaves no trace.
        for (const WorkSchedule::Employee &e : m.employees)
            for (int d = 1; d <= 31; ++d)
                if (const WorkSchedule::Entry *entry = m.entry(e.id, d))
                    out << QStringLiteral("%1/%2:%3").arg(e.workname).arg(d).arg(WorkSchedule::cellText(*entry));
        return out;
    }
    // Counts raw SSMENA rows, which shows that marking or re-making a day updates its row instead
    // of adding one.
    qint64 rows() { return SqlQuery::scalar(db(), "select count(*) from SSMENA").toLongLong(); }

    TestDatabase t;
    qint64 anna = 0, olga = 0;
    int sick = 0;
};

} // namespace

TEST_F(Schedule, OneEntryPerEmployeeAndDayWithinEmployment)
{
    // Hours over a range spanning both employees: Olga's days after her dismissal are skipped.
    WorkSchedule::setHours(db(), {{anna, day(9)}, {anna, day(11)}, {olga, day(9)}, {olga, day(11)}},
                           QTime(10, 0), QTime(19, 30));
    // Olga's 9th is kept, while her 11th, after the dismissal on the 10th, is dropped without a
    // refusal.
    EXPECT_EQ(entries(), QStringList({"Анна/9:10:00-19:30", "Анна/11:10:00-19:30", "Ольга/9:10:00-19:30"}));

    // A mark keeps the times; a double click turns it back into a shift with them.
    WorkSchedule::setMark(db(), {{anna, day(9)}, {anna, day(12)}, {olga, day(12)}}, sick);
    EXPECT_EQ(entries(), QStringList({"Анна/9:Б", "Анна/11:10:00-19:30", "Анна/12:Б", "Ольга/9:10:00-19:30"}));
    WorkSchedule::makeShift(db(), {anna, day(9)});
    WorkSchedule::makeShift(db(), {anna, day(12)});   // made from an empty day: the salon's hours
    WorkSchedule::makeShift(db(), {anna, day(13)});
    EXPECT_EQ(entries(), QStringList({"Анна/9:10:00-19:30", "Анна/11:10:00-19:30", "Анна/12:09:00-21:00",
                                      "Анна/13:09:00-21:00", "Ольга/9:10:00-19:30"}));
    // Anna's 9th, 11th, 12th and 13th plus Olga's 9th make five rows, though the 9th and 12th were
    // each written twice.
    EXPECT_EQ(rows(), 5);

    // A single day outside the employment is refused outright, unlike the ranges above: here after
    // Olga's dismissal, and then before Anna's hiring on 1 January 2025.
    EXPECT_EQ(refusal([&] { WorkSchedule::makeShift(db(), {olga, day(11)}); }).left(40),
              "Невозможно создать в этот день, возможно");
    EXPECT_EQ(refusal([&] { WorkSchedule::makeShift(db(), {anna, QDate(2024, 12, 31)}); }).left(10), "Невозможно");

    // Anna's 10th holds nothing and is passed over; the other two entries go.
    WorkSchedule::clear(db(), {{anna, day(9)}, {anna, day(10)}, {olga, day(9)}});
    EXPECT_EQ(entries(), QStringList({"Анна/11:10:00-19:30", "Анна/12:09:00-21:00", "Анна/13:09:00-21:00"}));
}

TEST_F(Schedule, TheMonthsEmployeesAndCells)
{
    employee(db(), "Принята в апреле", QDate(2026, 4, 1));
    employee(db(), "Уволена в феврале", QDate(2025, 1, 1), QDate(2026, 2, 28));
    const WorkSchedule::Month m = WorkSchedule::month(db(), 2026, 3);
    // Of four employees only Anna and Olga were employed at some point in March: one is hired in
    // April, and the other left in February.
    ASSERT_EQ(m.employees.size(), 2);
    EXPECT_EQ(m.employees[1].workname, "Ольга");
    EXPECT_TRUE(WorkSchedule::month(db(), 2024, 12).employees.isEmpty()) << "nobody employed yet";

    // A mark's text wins over any times it keeps; a missing end leaves the dash with nothing after
    // it.
    const std::pair<WorkSchedule::Entry, const char *> cells[] = {
        {{0, QTime(9, 0), QTime(18, 0)}, "09:00-18:00"},
        {{0, {}, {}}, "-"},
        {{0, QTime(9, 0), {}}, "09:00-"},
        {{12, QTime(9, 0), QTime(18, 0), "В"}, "В"},
    };
    for (const auto &[entry, text] : cells)
        EXPECT_EQ(WorkSchedule::cellText(entry), QString::fromUtf8(text));

    // Hours are whole, so 9:00–17:30 gives 8, and an end before the start wraps past midnight, so
    // 22:00–6:00 gives 8; a missing start gives 0.
    const std::pair<WorkSchedule::Entry, qint64> hours[] = {
        {{0, QTime(9, 0), QTime(17, 30)}, 8}, {{0, QTime(9, 0), QTime(21, 0)}, 12},
        {{0, QTime(22, 0), QTime(6, 0)}, 8}, {{0, {}, QTime(6, 0)}, 0},
    };
    for (const auto &[entry, whole] : hours)
        EXPECT_EQ(WorkSchedule::wholeHours(entry), whole) << WorkSchedule::cellText(entry).toStdString();
}

TEST(WorkSchedule, CompactCellsAndTheDaysOff)
{
    // The compact form drops ":00" minutes from either end and joins with an en dash, so 9:30 to
    // 18:00 reads 9:30–18.
    const std::pair<WorkSchedule::Entry, const char *> cells[] = {
        {{0, QTime(9, 0), QTime(21, 0)}, "9–21"},
        {{0, QTime(9, 30), QTime(18, 0)}, "9:30–18"},
        {{0, QTime(10, 0), QTime(19, 5)}, "10–19:05"},
        {{0, {}, {}}, "–"},
        {{5, QTime(9, 0), QTime(18, 0), "Б"}, "Б"},
    };
    for (const auto &[entry, text] : cells)
        EXPECT_EQ(WorkSchedule::compactText(entry), QString::fromUtf8(text));

    struct DayCase {
        QDate day;
        bool off;
        const char *why;
    };
    const DayCase days[] = {
        {{2026, 3, 2}, false, "a Monday"},
        {{2026, 3, 7}, true, "a Saturday"},
        {{2026, 3, 8}, true, "a holiday on a Sunday"},
        {{2026, 3, 9}, true, "the Monday the Sunday's holiday moves to"},
        {{2026, 3, 10}, false, "the Tuesday after"},
        {{2026, 5, 11}, true, "9 May on a Saturday gives Monday off"},
        {{2026, 6, 12}, true, "Russia Day on a Friday"},
        {{2026, 1, 5}, true, "the New Year holidays"},
        {{2026, 1, 9}, false, "January's holidays on a weekend move nothing"},
        {{2026, 2, 23}, true, "23 February"},
    };
    for (const DayCase &c : days)
        EXPECT_EQ(WorkSchedule::isDayOff(c.day), c.off) << c.why;
}

TEST_F(Schedule, BonusesOnlyWithinEmploymentAndAboveZero)
{
    // Olga's dismissal day itself is accepted; the day after is refused, with her whole allowed
    // range in the message.
    const std::pair<WorkBonusData, const char *> cases[] = {
        {{anna, day(1), rub("1000"), "Премия", false}, "(принято)"},
        {{olga, day(10), rub("500"), "Опоздание", true}, "(принято)"},
        {{0, day(1), rub("1000")}, "Выберите сотрудника!"},
        {{anna, day(1), rub("0")}, "Укажите сумму!"},
        {{anna, QDate(2024, 12, 31), rub("1")},
         "Разрешено выбрать дату с 01.01.2025, т.к у сотрудника дата трудоустройства с 01.01.2025."},
        {{olga, day(11), rub("1")},
         "Разрешено выбрать дату с 01.01.2025 по 10.03.2026, т.к у сотрудника дата трудоустройства с 01.01.2025 до"
         " даты увольнения 10.03.2026"},
    };
    for (const auto &[bonus, expected] : cases)
        EXPECT_EQ(refusal([&] { WorkBonus::add(db(), bonus); }), QString::fromUtf8(expected));
    // Only the two accepted cases reached the table.
    EXPECT_EQ(SqlQuery::scalar(db(), "select count(*) from BONUSWORK").toLongLong(), 2);

    const qint64 kod = SqlQuery::scalar(db(), "select max(Kod) from BONUSWORK").toLongLong();
    // The row with the highest Kod is rewritten for Anna under the same Kod, which the read of
    // kod_swork confirms; remove then leaves one row.
    WorkBonus::edit(db(), kod, {anna, day(2), rub("700"), "Перенесено", false});
    EXPECT_EQ(SqlQuery::scalar(db(), "select kod_swork from BONUSWORK where Kod=:k", {{"k", kod}}).toLongLong(), anna);
    WorkBonus::remove(db(), kod);
    EXPECT_EQ(SqlQuery::scalar(db(), "select count(*) from BONUSWORK").toLongLong(), 1);
}
