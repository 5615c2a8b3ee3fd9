#include "demo/demo_generator.h"

#include "core/data_module.h"
#include "core/date_time.h"
#include "core/db/database.h"

namespace DemoData {

namespace {

// An amount as the payroll sheet keeps it: whole kopecks, halves to even.
Money kopecks(const Money &amount)
{
    const qint64 units = amount.units();
    qint64 whole = units / 100;
    qint64 rest = units % 100;
    if (rest < 0) {
        rest += 100;
        --whole;
    }
    if (rest > 50 || (rest == 50 && whole % 2 != 0))
        ++whole;
    return Money::fromUnits(whole * 100);
}

} // namespace

// Near the end of each month some masters earn a bonus and a few a fine.
void Generator::bonuses(const QDate &date)
{
    if (date > m_today)
        return;
    SqlQuery insert(m_db, "insert into BONUSWORK (kod_swork, BonusData, BonusSumma, BonusPrim, Shtraf)"
                          " values (:w, :dt, :sum, :prim, :fine)");
    for (const Master &m : m_masters) {
        if (chance(20))
            insert.bind("w", m.id).bind("dt", DateTime::dateValue(date)).bind("sum", Money::fromRoubles(500 * pick(2, 10)))
                .bind("prim", QStringLiteral("Премия по итогам месяца")).bind("fine", 0).exec();
        if (chance(6))
            insert.bind("w", m.id).bind("dt", DateTime::dateValue(date)).bind("sum", Money::fromRoubles(100 * pick(3, 10)))
                .bind("prim", QStringLiteral("Опоздание")).bind("fine", 1).exec();
    }
}

// The payroll sheet of a finished month, worked out by the payroll
// calculation itself, and its payment from the cash desk on the first
// day of the next month (in cash with a cash order, or by transfer).
void Generator::payroll(const QDate &month)
{
    const Dataset rows = TDM(m_db).open("dbRashetSalary", {{"dat", month}});
    if (rows.rowCount() == 0)
        return;
    SqlQuery line(m_db,
        "insert into WORKPAYSALARY (kod_swork, WorkPayMonth, WorkPayYear, WorkHour, WorkSalary, WorkService, WorkBonus,"
        " WorkFurLough, WorkHospital, WorkSalaryPay) values (:w, :m, :y, :hours, :salary, :service, :bonus, :leave,"
        " :sick, :pay)");
    const int id = rows.requireIndex(u"id"), hours = rows.requireIndex(u"otrabotano");
    const int oklad = rows.requireIndex(u"oklad"), sdelnoe = rows.requireIndex(u"sdelnoe");
    const int premia = rows.requireIndex(u"itogpremia"), otpusk = rows.requireIndex(u"Otpusknie");
    const int bolnich = rows.requireIndex(u"Bolnichn");
    Money total;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Money salary = kopecks(rows.money(r, oklad));
        const Money service = kopecks(rows.money(r, sdelnoe));
        const Money bonus = kopecks(rows.money(r, premia));
        const Money leave = kopecks(rows.money(r, otpusk));
        const Money sick = kopecks(rows.money(r, bolnich));
        const Money pay = salary + service + bonus + leave + sick;
        total += pay;
        line.bind("w", rows.integer(r, id)).bind("m", month.month()).bind("y", month.year())
            .bind("hours", rows.integer(r, hours)).bind("salary", salary).bind("service", service)
            .bind("bonus", bonus).bind("leave", leave).bind("sick", sick).bind("pay", pay).exec();
    }
    const QDate payday = month.addMonths(1);
    const qint64 nomer = param("SALARYNOMER") + 1;
    setParam("SALARYNOMER", nomer);
    const qint64 sheet = SqlQuery(m_db, "insert into SALARY (salarynomer, salarydata, salarymonth, salaryyear, salarysumma)"
                                        " values (:nomer, :dt, :m, :y, :sum)")
                             .bind("nomer", QString::number(nomer)).bind("dt", DateTime::dateValue(payday))
                             .bind("m", month.month()).bind("y", month.year()).bind("sum", total).insert();
    const QString note = QStringLiteral("Оплата труда № %1 от %2").arg(nomer).arg(payday.toString("dd.MM.yyyy"));
    const bool inCash = chance(50);
    qint64 cashOrder = 0;
    if (inCash) {
        const qint64 number = param("KO2") + 1;
        setParam("KO2", number);
        cashOrder = SqlQuery(m_db, "insert into KO (konomer, kotype, kodata, kodeb, kokredit, kosumma, koprnds, koosn,"
                                   " komainname) values (:nomer, 2, :dt, '50-1', '50-1', :sum, 0, :osn, :org)")
                        .bind("nomer", number).bind("dt", DateTime::dateValue(payday)).bind("sum", total)
                        .bind("osn", note).bind("org", QStringLiteral("Салон красоты «Лилия»")).insert();
    }
    addCash({QDateTime(payday, QTime(10, 0)), -total, note, article("Оплата труда"), inCash, 0, 0, 0, sheet, cashOrder});
}

} // namespace DemoData
