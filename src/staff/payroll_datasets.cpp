#include "staff/staff_datasets.h"

#include "core/datasets/journal_sql.h"
#include "core/date_time.h"
#include "core/day_mark.h"
#include "core/db/engine.h"
#include "core/db/sql_query.h"
#include "core/money.h"
#include "core/order_state.h"

using namespace JournalSql;

namespace {

// The employee `w` counts on the day `day`: hired on or before it, not yet
// dismissed, not deleted.
QString employedOn(const QString &day)
{
    return QStringLiteral("w.DATAIN<=%1 and (w.DATAOUT>=%1 or w.DATAOUT is null) and w.WORKDELETE=0").arg(day);
}

Dataset dbSalary(const Database &db, const DatasetParams &p)
{
    const QString sheetMonth = QStringLiteral("(a.salarymonth+a.salaryyear*100)");
    Conditions where;
    where.within("a.salarydata", p.period());
    if (given(p, "salarynomer"))
        where.add("a.salarynomer=:salarynomer");
    // countfio: the employees matching the name who count for the sheet's
    // month: dismissed in it or later, or not dismissed, hired by then and
    // not deleted.
    const QString sql = QStringLiteral(
        "select %1, k.kssum as kssum, count(w.ID) as countfio from SALARY a"
        " left join (select kod_salary, sum(KassaSumma) as kssum from SKASSA where kod_salary>0 group by kod_salary) k"
        " on k.kod_salary=a.kod"
        " left join SWORK w on w.WORKNAME like :fio and (%2>=%4 or (w.DATAOUT is null and %3<=%4 and w.WORKDELETE=0))"
        "%5 group by a.kod, k.kssum%6 order by a.salarydata, a.kod")
        .arg(columns("SALARY", "a"), Engine::dialect(db).yearMonthOf("w.DATAOUT"), Engine::dialect(db).yearMonthOf("w.DATAIN"), sheetMonth, where.where(),
             given(p, "fio") ? QStringLiteral(" having count(w.ID)>0") : QString());
    SqlQuery query(db, sql);
    query.bind("fio", given(p, "fio") ? p.get("fio") : QVariant());
    where.bindTo(query);
    if (given(p, "salarynomer"))
        query.bind("salarynomer", p.get("salarynomer").toString().trimmed());
    query.exec();
    Dataset rows = Dataset::read(query, {"SALARY"}, {{"kssum", ColumnKind::Money}, {"countfio", ColumnKind::Integer}});
    const int month = rows.requireIndex(u"salarymonth");
    const int year = rows.requireIndex(u"salaryyear");
    const int accrued = rows.requireIndex(u"salarysumma");
    const int paid = rows.requireIndex(u"kssum");
    compute(rows, "Naznashenie", ColumnKind::Text, [&](int r) {
        return QStringLiteral("Оплата труда за %1 %2")
            .arg(TDM::month(int(rows.integer(r, month))))
            .arg(rows.integer(r, year));
    });
    // Still to pay: the accrued sum less the payments, which are stored negative.
    compute(rows, "calcSum", ColumnKind::Money, [&](int r) {
        return money(rows.money(r, accrued) + rows.money(r, paid));
    });
    return rows;
}

// The month's sub-totals per employee, each over the employee's counting
// days only. Piece-work takes the completed orders of the employee as
// master, on days the employee has any schedule entry for, and their lines
// marked done. The salary parts divide by the month's calendar hours; a
// month whose calendar holds no hours is treated as one without a calendar.
// The schedule days an order must fall on are looked for within the month
// too (the same rows): the server otherwise gathered every schedule day of
// the history before looking for the month's orders on them.
QString rashetSalarySql(const Dialect &dialect)
{
    const QString margin = QStringLiteral("(l.price-l.price_seb)");
    const QString abonementMargin = QStringLiteral("(l.abonement_price-l.abonement_priceseb)");
    const QString hourly = QStringLiteral("CAST(ROUND(salary*%1*1.0/nullif(prcalendar,0)) AS INTEGER)");
    const QString fourParts = QStringLiteral("sumprice+sumprice1+abonement_sumprice+abonement_sumprice1");
    const QString base = QString(QStringLiteral(
        "with shifts as (select s.kod_swork, sum(((s.smenaend-s.smenabegin+86400) % 86400)/3600) as otrabotano"
        "  from SSMENA s join SWORK w on w.ID=s.kod_swork"
        "  where s.smenaday>=:first and s.smenaday<:next and ") + isWorkShift("s") + QStringLiteral(" and %1 group by s.kod_swork),"
        " marks as (select s.kod_swork, sum(t.TP='Б') as countBolnichn,"
        "  sum(t.TP='О' or t.TP='К' or t.TP='Г' or t.TP='Д') as countOtpusknie"
        "  from SSMENA s join SSMENATYPE t on t.Kod=s.smenatype join SWORK w on w.ID=s.kod_swork"
        "  where s.smenaday>=:first and s.smenaday<:next and %1 group by s.kod_swork),"
        " orders as materialized (select z.kod, z.kod_swork, z.pr_work from ZPLAN z join SWORK w on w.ID=z.kod_swork"
        "  where z.dt>=:first and z.dt<:next and %2"
        "  and exists (select 1 from SSMENA s where s.kod_swork=z.kod_swork and s.smenaday=z.dt"
        "   and s.smenaday>=:first and s.smenaday<:next)),"
        " services as (select z.kod_swork, sum(%3) as sumprice, sum(%4) as sumprice1,"
        "  sum(%5) as abonement_sumprice, sum(%6) as abonement_sumprice1"
        "  from orders z join ZSERVICE l on l.kod_zplan=z.kod where l.ch=1 group by z.kod_swork),"
        " goods as (select z.kod_swork, sum(%7) as summaterialpr"
        "  from orders z join ZMATERIAL l on l.kod_zplan=z.kod where l.ch=1 group by z.kod_swork),"
        " bonuses as (select kod_swork, sum(case when Shtraf=0 then BonusSumma end) as premia,"
        "  sum(case when Shtraf<>0 then BonusSumma end) as shtraf"
        "  from BONUSWORK where BonusData>=:first and BonusData<:next group by kod_swork),"
        " base as materialized (select d.ID as id, d.tabnomer as tabnomer, d.WORKNAME as workname,"
        "  sh.otrabotano as otrabotano, d.SALARY as salary,"
        "  (select SDAY from SCALENDAR where SYEAR=:year and SMONTH=:month) as prcalendar,"
        "  (select HOUROFDAY from SPARAM) as hourofday,"
        "  coalesce(mk.countBolnichn,0) as countBolnichn, coalesce(mk.countOtpusknie,0) as countOtpusknie,"
        "  sv.sumprice as sumprice, sv.sumprice1 as sumprice1, sv.abonement_sumprice as abonement_sumprice,"
        "  sv.abonement_sumprice1 as abonement_sumprice1, gd.summaterialpr as summaterialpr,"
        "  bn.premia as premia, bn.shtraf as shtraf"
        "  from SWORK d left join shifts sh on sh.kod_swork=d.ID left join marks mk on mk.kod_swork=d.ID"
        "  left join services sv on sv.kod_swork=d.ID left join goods gd on gd.kod_swork=d.ID"
        "  left join bonuses bn on bn.kod_swork=d.ID"
        "  where (%8>=:ym or d.DATAOUT is null) and %9<=:ym and d.WORKDELETE=0)"))
        .arg(employedOn("s.smenaday"), orderIs("z", OrderState::Executed) + " and " + employedOn("z.dt"),
             percentOf(margin, moneyPercent("z.pr_work")), percentOf(margin, moneyPercent("l.prsalary")),
             percentOf(abonementMargin, moneyPercent("z.pr_work")),
             percentOf(abonementMargin, moneyPercent("l.abonement_prsalary")),
             percentOf(margin + "*l.materialcount", moneyPercent("z.pr_work")),
             dialect.yearMonthOf("d.DATAOUT"), dialect.yearMonthOf("d.DATAIN"));
    // Sums over no rows are empty, and so is arithmetic on an empty value,
    // except where an empty part counts as 0.
    return base + QStringLiteral(
        " select base.*, %1 as oklad, %2 as Bolnichn, %3 as Otpusknie, %4 as sdelnoe_service,"
        " coalesce(%4,0)+coalesce(summaterialpr,0) as sdelnoe,"
        " coalesce(premia,0)-coalesce(shtraf,0) as itogpremia from base order by id")
        .arg(hourly.arg("otrabotano"), hourly.arg("hourofday*countBolnichn"), hourly.arg("hourofday*countOtpusknie"),
             fourParts);
}

Dataset dbRashetSalary(const Database &db, const DatasetParams &p)
{
    const QDate day = p.get("dat").toDate();
    const QDate first = day.isValid() ? QDate(day.year(), day.month(), 1) : QDate();
    const bool known = first.isValid();
    SqlQuery query(db, rashetSalarySql(Engine::dialect(db)));
    query.bind("first", DateTime::dateValue(first))
        .bind("next", DateTime::dateValue(known ? first.addMonths(1) : QDate()))
        .bind("ym", known ? QVariant(first.year() * 100 + first.month()) : QVariant())
        .bind("year", known ? QVariant(first.year()) : QVariant())
        .bind("month", known ? QVariant(first.month()) : QVariant());
    query.exec();
    using K = ColumnKind;
    QList<DatasetColumn> kinds = {{"id", K::Key}, {"otrabotano", K::Integer}, {"prcalendar", K::Integer},
                                  {"hourofday", K::Integer}, {"countBolnichn", K::Integer},
                                  {"countOtpusknie", K::Integer}};
    for (const char *name : {"sumprice", "sumprice1", "abonement_sumprice", "abonement_sumprice1", "summaterialpr",
                             "premia", "shtraf", "oklad", "Bolnichn", "Otpusknie", "sdelnoe_service", "sdelnoe",
                             "itogpremia"})
        kinds.append({name, K::Money});
    return Dataset::read(query, {"SWORK"}, kinds);
}

Dataset dbBonusWork(const Database &db, const DatasetParams &p)
{
    Conditions where;
    where.add("a.kod_swork=:kod_swork").within("a.BonusData", p.period(), PeriodEnds::Both);
    SqlQuery query(db, QStringLiteral("select %1, %2 from BONUSWORK a join SWORK b on b.ID=a.kod_swork")
                           .arg(columns("BONUSWORK", "a"), columns("SWORK", "b"))
                       + where.where() + " order by a.BonusData, a.Kod");
    query.bind("kod_swork", p.get("kod_swork"));
    where.bindTo(query);
    query.exec();
    Dataset rows = Dataset::read(query, {"BONUSWORK", "SWORK"});
    // A fine shows negative; the stored amount stays positive.
    const int bonus = rows.requireIndex(u"BonusSumma");
    const int fine = rows.requireIndex(u"Shtraf");
    compute(rows, "Summa", ColumnKind::Money, [&](int r) -> QVariant {
        if (rows.isNull(r, bonus))
            return {};
        const Money amount = rows.money(r, bonus);
        return money(rows.yesNo(r, fine) ? -amount : amount);
    });
    return rows;
}

// The lines that earn the employee a share: exactly those the payroll's
// piece-work counts, for any period.
Dataset dbInfoVipRabota(const Database &db, const DatasetParams &p)
{
    Conditions where;
    where.add("w.ID=:kod_swork")
        .within("z.dt", p.period(), PeriodEnds::Both)
        .add("w.DATAIN<=z.dt and (w.DATAOUT>=z.dt or w.DATAOUT is null)")
        // The shift looked for within the period too (the same bounds), so
        // the server reads the employee's schedule of those days only.
        .add("exists (select 1 from SSMENA s where s.kod_swork=w.ID and s.smenaday=z.dt"
             " and s.smenaday>=:periodfirst and s.smenaday<:periodafter)")
        .add("l.ch=1 and %2");
    const QString common = QStringLiteral(
        " from ZPLAN z join SWORK w on w.ID=z.kod_swork join SCLIENT c on c.kod=z.kod_sclient"
        " join %1 l on l.kod_zplan=z.kod")
        + where.where() + " order by z.dt, z.zakaztimebegin, z.kod, l.kod";
    // The columns of a service line, or of a goods line with its quantity and
    // no percent or subscription part of its own. Sotrudniku, the employee's
    // share, takes its four parts line by line as the payroll's piece-work
    // does, so the list's total is the payroll's figure.
    const auto head = [&db](const QString &name, const QString &count, const QString &prsalary,
                         const QString &abonementPrice, const QString &abonementCost, const QString &abonementPr) {
        const QString work = QStringLiteral("(l.price-l.price_seb)*%1").arg(count);
        const QString abonement = QStringLiteral("(%1-%2)").arg(abonementPrice, abonementCost);
        const QString share = QStringList{percentOf(work, moneyPercent("z.pr_work")),
                                          percentOf(work, moneyPercent(prsalary)),
                                          percentOf(abonement, moneyPercent("z.pr_work")),
                                          percentOf(abonement, moneyPercent(abonementPr))}
                                  .join('+');
        return QStringLiteral(
                   "select z.pr_work as pr, w.WORKNAME as WORKNAME, c.CLIENTFIO as CLIENTFIO, %1 as ZakazName,"
                   " %2 as ZakazTimeEnd, z.zakaznomer as zakaznomer, z.dt as DT, l.price as price, %3 as cnt,"
                   " %4 as prsalary, l.price_seb as seb, %5 as abonement_price, %6 as abonement_priceseb,"
                   " %7 as abonement_prsalary, l.ch as ch, l.price*%3 as pricesum, %8 as Sotrudniku")
            .arg(name, Engine::dialect(db).addSeconds("z.zakaztimebegin", "z.zakaztimeitog"), count, prsalary,
                 abonementPrice, abonementCost, abonementPr, share);
    };
    using K = ColumnKind;
    const QList<DatasetColumn> kinds = {
        {"pr", K::Money}, {"WORKNAME", K::Text}, {"CLIENTFIO", K::Text}, {"ZakazName", K::Text},
        {"ZakazTimeEnd", K::Moment}, {"zakaznomer", K::Integer}, {"DT", K::Date}, {"price", K::Money},
        {"cnt", K::Integer}, {"prsalary", K::Money}, {"seb", K::Money}, {"abonement_price", K::Money},
        {"abonement_priceseb", K::Money}, {"abonement_prsalary", K::Money}, {"ch", K::YesNo},
        {"pricesum", K::Money}, {"Sotrudniku", K::Money}};
    auto read = [&](const QString &sql) {
        SqlQuery query(db, sql);
        query.bind("kod_swork", p.get("kod_swork"));
        where.bindTo(query);
        query.exec();
        return Dataset::read(query, {}, kinds);
    };
    Dataset rows = read(head("l.zakazname", "1", "l.prsalary", "l.abonement_price", "l.abonement_priceseb",
                                 "l.abonement_prsalary") + common.arg("ZSERVICE", orderIs("z", OrderState::Executed)));
    append(rows, read(head("l.materialname", "l.materialcount", "0", "0", "0", "0") + common.arg("ZMATERIAL", orderIs("z", OrderState::Executed))));

    const int orderEnd = rows.requireIndex(u"ZakazTimeEnd");
    compute(rows, "IspTime", K::TimeOfDay, [&](int r) -> QVariant {
        const QDateTime end = rows.moment(r, orderEnd);
        return end.isValid() ? QVariant(qint64(end.time().msecsSinceStartOfDay() / 1000)) : QVariant();
    });
    return rows;
}

Dataset dbWorkPaySalary(const Database &db, const DatasetParams &p)
{
    SqlQuery query(db, QStringLiteral("select %1, %2 from WORKPAYSALARY a join SWORK b on b.ID=a.kod_swork"
                                      " where a.kod_swork=:kod_swork order by a.WorkPayYear, a.WorkPayMonth, a.Kod")
                           .arg(columns("WORKPAYSALARY", "a"), columns("SWORK", "b")));
    query.bind("kod_swork", p.get("kod_swork"));
    query.exec();
    Dataset rows = Dataset::read(query, {"WORKPAYSALARY", "SWORK"});
    const int month = rows.requireIndex(u"WorkPayMonth");
    compute(rows, "MonthStr", ColumnKind::Text, [&](int r) { return TDM::month(int(rows.integer(r, month))); });
    return rows;
}

} // namespace

QList<DatasetDef> payrollDatasets()
{
    using K = ColumnKind;
    return {
        {"dbSalary", {{"salarynomer", K::Text}, {"fio", K::Text}}, dbSalary, DtStartEnd},
        {"dbRashetSalary", {{"dat", K::Date}}, dbRashetSalary},
        {"dbBonusWork", {{"kod_swork", K::Link}}, dbBonusWork, DtStartEnd},
        {"dbInfoVipRabota", {{"kod_swork", K::Link}}, dbInfoVipRabota, {"dat1", "dat2"}},
        {"dbWorkPaySalary", {{"kod_swork", K::Link}}, dbWorkPaySalary},
    };
}
