#include "demo/demo_generator.h"

#include "core/counters.h"
#include "core/data_module.h"
#include "core/db/database.h"
#include "staff/payroll_calculation.h"
#include "staff/payroll_journal.h"
#include "staff/work_bonus.h"
#include "staff/work_schedule.h"

namespace DemoData {

// Near the end of each month some masters earn a bonus and a few a fine.
void Generator::bonuses(const QDate &date)
{
    if (date > m_today)
        return;
    for (const Master &m : m_masters) {
        if (chance(20))
            WorkBonus::add(m_db, {m.id, date, Money::fromRoubles(500 * pick(2, 10)),
                                  QStringLiteral("Премия по итогам месяца"), false});
        if (chance(6))
            WorkBonus::add(m_db, {m.id, date, Money::fromRoubles(100 * pick(3, 10)), QStringLiteral("Опоздание"), true});
    }
}

// A finished month: its free days marked as days off in the schedule, its
// payroll sheet worked out by the payroll calculation itself, and the sheet
// paid from the cash desk on the first open day of the next month (in cash
// with an outgoing cash order, or by transfer) unless that is still ahead.
void Generator::payroll(const QDate &month)
{
    const int dayOff = int(SqlQuery::scalar(m_db, "select Kod from SSMENATYPE where TP='В'").toLongLong());
    const WorkSchedule::Month schedule = WorkSchedule::month(m_db, month.year(), month.month());
    QList<WorkSchedule::Cell> free;
    for (const WorkSchedule::Employee &employee : schedule.employees)
        for (int day = 1; day <= month.daysInMonth(); ++day)
            if (!schedule.entry(employee.id, day))
                free.append({employee.id, QDate(month.year(), month.month(), day)});
    if (dayOff)
        WorkSchedule::setMark(m_db, free, dayOff);

    const PayrollMonth payrollMonth{month.year(), month.month()};
    const QList<PayrollRow> rows = PayrollCalculation::calculate(TDM(m_db), payrollMonth);
    if (rows.isEmpty())
        return;
    QDate payday = month.addMonths(1);
    while (!open(payday))
        payday = payday.addDays(1);
    const qint64 sheet = PayrollJournal::save(
        m_db, 0, {QString::number(Counters::propose(m_db, Counter::PayrollSheet)), std::min(payday, m_today), payrollMonth, rows}, false);
    const bool inCash = chance(50);
    if (QDateTime(payday, QTime(10, 0)) > m_now)
        return;
    PayrollJournal::pay(m_db, sheet, {payday, inCash, inCash, PayrollJournal::paymentNote(m_db, sheet)}, QTime(10, 0));
}

} // namespace DemoData
