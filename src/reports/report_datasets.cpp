#include "reports/report_datasets.h"

#include "core/date_time.h"
#include "core/datasets/journal_sql.h"
#include "core/datasets/line_values.h"
#include "core/db/engine.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/money.h"
#include "core/order_state.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

using namespace JournalSql;

namespace {

// "dd.MM.yyyy hh:mm", written digit by digit: the locale's formatter, asked
// for each completed line of a year, took a tenth of the report's time.
QString minuteText(const QDate &day, const QTime &time)
{
    QChar text[16];
    auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            text[at + i] = QChar(u'0' + value % 10);
    };
    put(0, day.day(), 2);
    text[2] = text[5] = QChar(u'.');
    put(3, day.month(), 2);
    put(6, day.year(), 4);
    text[10] = QChar(u' ');
    put(11, time.hour(), 2);
    text[13] = QChar(u':');
    put(14, time.minute(), 2);
    return QString(text, 16);
}

// "Только исполненные": lines marked done of completed orders.
void completedOnly(Conditions &where, const DatasetParams &p)
{
    if (p.get("completed").toBool())
        where.add(orderIs("z", OrderState::Executed) + " and l.ch=1");
}

// Each day's lines by their start, then as read: by order, then line. The
// statement reads day, order and line straight off the indexes; asking it
// for the start as well made SQLite copy every line of a year through a
// sorter, which took longer than putting the rows in order here.
void inStartOrder(Dataset &rows)
{
    const int day = rows.requireIndex(u"dt");
    const int begin = rows.requireIndex(u"zakaztimebegin");
    struct Place {
        qint64 day;
        qint64 start;
        int row;
        auto operator<=>(const Place &) const = default;
    };
    std::vector<Place> places;
    places.reserve(rows.rows.size());
    for (int r = 0; r < rows.rowCount(); ++r) {
        // By the clock, as the statement compared the stored texts.
        const QDateTime start = rows.moment(r, begin);
        places.push_back({rows.date(r, day).toJulianDay(),
                          start.isValid() ? start.date().toJulianDay() * 86400000 + start.time().msecsSinceStartOfDay()
                                          : std::numeric_limits<qint64>::min(),
                          r});
    }
    std::sort(places.begin(), places.end());
    QList<QVariantList> ordered;
    ordered.reserve(rows.rows.size());
    for (const Place &place : places)
        ordered.append(std::move(rows.rows[place.row]));
    rows.rows = std::move(ordered);
}

// Every service and goods line of the orders of a period, service lines
// first, for the completed orders report; a service line counts its
// subscription part in its price, cost and amount.
Dataset dbVipZakaz(const Database &db, const DatasetParams &p)
{
    Conditions where;
    where.within("z.dt", p.period(), PeriodEnds::Both);
    if (givenKey(p, "kod_swork"))
        where.add("z.kod_swork=:kod_swork");
    if (givenKey(p, "kod_sclient"))
        where.add("z.kod_sclient=:kod_sclient");
    // Names chosen in the report's lists are matched as bound values, so a
    // name with a quote ("Д'Артаньян") still finds its lines.
    if (given(p, "workname"))
        where.add("w.WORKNAME=:workname");
    if (given(p, "clientfio"))
        where.add("c.CLIENTFIO=:clientfio");
    completedOnly(where, p);
    const QString from = QStringLiteral(
        " from ZPLAN z join %1 l on l.kod_zplan=z.kod join SCLIENT c on c.kod=z.kod_sclient"
        " join SWORK w on w.ID=z.kod_swork") + where.where();
    // The end and the time carried out come as empty columns filled below: a
    // column added afterwards reallocated every row.
    const QString worked = QStringLiteral("null as zakaztimeend, null as vipolnen");
    const QString services = QStringLiteral(
        "select z.kod as kod_zplan, z.kod_sclient as kod_sclient, 0 as goods, z.zakaznomer as zakaznomer, z.dt as dt,"
        " z.zakaztimebegin as zakaztimebegin, l.zakazname as zakazname,"
        " c.CLIENTFIO as clientfio, w.WORKNAME as workname, z.zakaztimeitog as zakaztimeitog,"
        " l.price+l.abonement_price as price, l.price_seb+l.abonement_priceseb as price_seb, z.pr_work as pr_work,"
        " z.zakaztype as zakaztype, l.ch as ch, %1+l.abonement_price as summa,"
        " l.abonement_prsalary+l.prsalary as prsalary, %2 as sotrudniku, %3")
        .arg(LineValueSql::service("l"),
             percentOf("l.price+l.abonement_price-l.price_seb-l.abonement_priceseb",
                       moneyPercent("l.abonement_prsalary") + "+" + moneyPercent("l.prsalary") + "+"
                           + moneyPercent("z.pr_work")),
             worked)
        + from.arg("ZSERVICE") + " order by z.dt, z.kod, l.kod";
    const QString goods = QStringLiteral(
        "select z.kod as kod_zplan, z.kod_sclient as kod_sclient, 1 as goods, null as zakaznomer, z.dt as dt,"
        " null as zakaztimebegin, l.materialname as zakazname,"
        " c.CLIENTFIO as clientfio, w.WORKNAME as workname, null as zakaztimeitog,"
        " l.materialcount*l.price as price, l.materialcount*l.price_seb as price_seb, z.pr_work as pr_work,"
        " z.zakaztype as zakaztype, l.ch as ch, %1 as summa, 0 as prsalary, %2 as sotrudniku, %3")
        .arg(LineValueSql::goods("l"), percentOf("l.materialcount*(l.price-l.price_seb)", moneyPercent("z.pr_work")),
             worked)
        + from.arg("ZMATERIAL") + " order by z.dt, z.zakaztimebegin, z.kod, l.kod";
    using K = ColumnKind;
    const QList<DatasetColumn> kinds = {
        {"kod_zplan", K::Link}, {"kod_sclient", K::Link}, {"goods", K::YesNo}, {"zakaznomer", K::Integer}, {"dt", K::Date},
        {"zakaztimebegin", K::Moment}, {"zakazname", K::Text}, {"clientfio", K::Text}, {"workname", K::Text},
        {"zakaztimeitog", K::Duration}, {"price", K::Money},
        {"price_seb", K::Money}, {"pr_work", K::Money}, {"zakaztype", K::Integer}, {"ch", K::YesNo},
        {"summa", K::Money}, {"prsalary", K::Money}, {"sotrudniku", K::Money}, {"zakaztimeend", K::Moment},
        {"vipolnen", K::Text}};
    auto read = [&](const QString &sql) {
        SqlQuery query(db, sql);
        where.bindTo(query);
        for (const char *key : {"kod_swork", "kod_sclient"})
            if (givenKey(p, key))
                query.bind(key, p.get(key));
        for (const char *name : {"workname", "clientfio"})
            if (given(p, name))
                query.bind(name, p.get(name));
        query.exec();
        return Dataset::read(query, {}, kinds);
    };
    Dataset rows = read(services);
    inStartOrder(rows);
    // Goods lines are few and show no start, so SQLite orders them by their order's start.
    append(rows, read(goods));

    const int state = rows.requireIndex(u"zakaztype");
    const int done = rows.requireIndex(u"ch");
    // Start and end are moments: an order that runs past midnight ends on
    // the next day instead of wrapping to an early hour of its own. The end
    // is the start plus the length as the clock reads it, added here: a
    // date function on every line in SQL cost more than the whole reading.
    const int begin = rows.requireIndex(u"zakaztimebegin");
    const int length = rows.requireIndex(u"zakaztimeitog");
    const int end = rows.requireIndex(u"zakaztimeend");
    const int finished = rows.requireIndex(u"vipolnen");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QDateTime start = rows.moment(r, begin);
        if (!start.isValid() || rows.isNull(r, length))
            continue;
        const qint64 seconds = start.time().msecsSinceStartOfDay() / 1000 + rows.integer(r, length);
        const QDate day = start.date().addDays(seconds / 86400);
        const QTime time = QTime::fromMSecsSinceStartOfDay(int(seconds % 86400) * 1000);
        QVariantList &row = rows.rows[r];
        row[end] = DateTime::localMoment(day, time);
        if (rows.integer(r, state) == int(OrderState::Executed) && rows.yesNo(r, done))
            row[finished] = minuteText(day, time);
    }
    return rows;
}

// Sales by name: list prices before discounts, service lines counted,
// goods by quantity. Names that differ only in letter case are one service
// (a master typed "стрижка" once); the group shows the spelling that sorts
// first, so the same rows always give the same report.
Dataset hits(const Database &db, const DatasetParams &p, const QString &totals, const QString &table,
             const QString &name)
{
    Conditions where;
    // The period's ends are optional here: the hits of all orders.
    where.within("z.dt", p.period());
    completedOnly(where, p);
    const QString caseless = Dialect::caseless("l." + name);
    const QString spelling = Engine::dialect(db).byCodePoint("l." + name);
    SqlQuery query(db, QStringLiteral("select min(%4) as %1, %2 from ZPLAN z join %3 l on l.kod_zplan=z.kod")
                           .arg(name, totals, table, spelling)
                           + where.where() + QStringLiteral(" group by %1 order by %1").arg(caseless));
    where.bindTo(query);
    query.exec();
    return Dataset::read(query, {table}, {{"sumprice", ColumnKind::Money}, {"cnt", ColumnKind::Integer}});
}

Dataset dbHitUslug(const Database &db, const DatasetParams &p)
{
    return hits(db, p, "sum(l.price) as sumprice, count(l.zakazname) as cnt", "ZSERVICE", "zakazname");
}

Dataset dbHitMaterial(const Database &db, const DatasetParams &p)
{
    return hits(db, p, "sum(l.price*l.materialcount) as sumprice, sum(l.materialcount) as cnt", "ZMATERIAL",
                "materialname");
}

// Per client with lines in orders of the period: the services and goods
// taken, their value after discounts, and the client's payments from the
// first day up to the end of the last (a payment at midnight after it
// belongs to the next day).
Dataset dbHighClient(const Database &db, const DatasetParams &p)
{
    Conditions where;
    where.within("z.dt", p.period(), PeriodEnds::Both);
    completedOnly(where, p);
    // The payments are added up here, by client, from the period's cash
    // rows: grouped in SQL and joined to the lines, SQLite sorted a year's
    // payments, built an index over the groups and sorted the result again.
    const QString sql = QStringLiteral(
        "with t as (select z.kod_sclient as cl, 1 as cnt, %1 as pr from ZPLAN z join ZSERVICE l on l.kod_zplan=z.kod%3"
        "  union all select z.kod_sclient, l.materialcount, %2"
        "  from ZPLAN z join ZMATERIAL l on l.kod_zplan=z.kod%3),"
        " g as (select cl, sum(cnt) as sumcnt, sum(pr) as sumprice from t group by cl)"
        " select g.cl as cl, c.CLIENTFIO as fio, c.CLIENTKOD as clientkod, g.sumcnt as sumcnt, g.sumprice as sumprice, null as platezi"
        " from g left join SCLIENT c on c.kod=g.cl order by g.cl")
        .arg(LineValueSql::service("l"), LineValueSql::goods("l"), where.where());
    SqlQuery query(db, sql);
    where.bindTo(query);
    query.exec();
    using K = ColumnKind;
    Dataset rows = Dataset::read(query, {},
                                 {{"cl", K::Link}, {"fio", K::Text}, {"clientkod", K::Integer}, {"sumcnt", K::Integer}, {"sumprice", K::Money},
                                  {"platezi", K::Money}});

    Conditions paid;
    paid.within("KassaData", p.period(), PeriodEnds::Both).add("kod_sclient>0");
    SqlQuery payments(db, "select kod_sclient, KassaSumma from SKASSA" + paid.where());
    paid.bindTo(payments);
    payments.exec();
    QHash<qint64, qint64> paidBy;
    const Row<"SKASSA"> payment(payments);
    while (payments.next())
        paidBy[payment.integer("kod_sclient")] += payment.money("KassaSumma").units();
    const int client = rows.requireIndex(u"cl");
    const int platezi = rows.requireIndex(u"platezi");
    for (QVariantList &row : rows.rows) {
        const auto sum = paidBy.constFind(row.at(client).toLongLong());
        if (sum != paidBy.cend())
            row[platezi] = QVariant::fromValue(Money::fromUnits(*sum));
    }
    return rows;
}

// A client's orders as a tree for the client card: each order with the value
// of its lines marked done, then those lines under it (kod 0, kod_top the order).
Dataset dbKassaClientZakaz(const Database &db, const DatasetParams &p)
{
    const QString service = LineValueSql::service("l");
    const QString goods = LineValueSql::goods("l");
    const QString linesOfClient = QStringLiteral(
        " from ZPLAN z join %1 l on l.kod_zplan=z.kod where z.kod_sclient=:kod_sclient and l.ch=1");
    const QString orders = QStringLiteral(
        "select z.kod as kod, -1 as kod_top, z.zakaztype as zakaztype, z.zakaznomer as zakaznomer, z.dt as dt,"
        " '' as strname, z.zakaztimebegin as zakaztimebegin, %1 as zakaztimeend,"
        " s.total as sumservice, m.total as summaterial, coalesce(s.total,0)+coalesce(m.total,0) as suum"
        " from ZPLAN z"
        " left join (select l.kod_zplan, sum(%2) as total%4 group by l.kod_zplan) s on s.kod_zplan=z.kod"
        " left join (select l.kod_zplan, sum(%3) as total%5 group by l.kod_zplan) m on m.kod_zplan=z.kod"
        " where z.kod_sclient=:kod_sclient order by z.dt, z.zakaztimebegin, z.kod")
        .arg(Engine::dialect(db).addSeconds("z.zakaztimebegin", "z.zakaztimeitog"), service, goods,
             linesOfClient.arg("ZSERVICE"), linesOfClient.arg("ZMATERIAL"));
    const QString lines = QStringLiteral(
        "select 0 as kod, l.kod_zplan as kod_top, -1 as zakaztype, null as zakaznomer, null as dt, l.%1 as strname,"
        " null as zakaztimebegin, null as zakaztimeend, null as sumservice, null as summaterial, %2 as suum"
        "%3 order by z.dt, z.kod, l.kod");
    using K = ColumnKind;
    const QList<DatasetColumn> kinds = {
        {"kod", K::Integer}, {"kod_top", K::Integer}, {"zakaztype", K::Integer}, {"zakaznomer", K::Integer},
        {"dt", K::Date}, {"strname", K::Text}, {"zakaztimebegin", K::Moment}, {"zakaztimeend", K::Moment},
        {"sumservice", K::Money}, {"summaterial", K::Money}, {"suum", K::Money}};
    auto read = [&](const QString &sql) {
        SqlQuery query(db, sql);
        query.bind("kod_sclient", p.get("kod_sclient"));
        query.exec();
        return Dataset::read(query, {}, kinds);
    };
    Dataset rows = read(orders);
    append(rows, read(lines.arg("zakazname", service, linesOfClient.arg("ZSERVICE"))));
    append(rows, read(lines.arg("materialname", goods, linesOfClient.arg("ZMATERIAL"))));
    // The order's date on an order row, the line's name on a line row.
    const int kod = rows.requireIndex(u"kod");
    const int dt = rows.requireIndex(u"dt");
    const int lineName = rows.requireIndex(u"strname");
    compute(rows, "dtstr", K::Text, [&](int r) -> QVariant {
        if (rows.integer(r, kod) != 0)
            return rows.date(r, dt).toString(QStringLiteral("dd.MM.yyyy"));
        return rows.value(r, lineName);
    });
    return rows;
}

} // namespace

QList<DatasetDef> reportDatasets()
{
    using K = ColumnKind;
    return {
        {"dbKassaClientZakaz", {{"kod_sclient", K::Link}}, dbKassaClientZakaz},
        {"dbVipZakaz",
         {{"kod_swork", K::Link}, {"kod_sclient", K::Link}, {"workname", K::Text}, {"clientfio", K::Text},
          {"completed", K::YesNo}},
         dbVipZakaz, DtStartEnd},
        {"dbHitUslug", {{"completed", K::YesNo}}, dbHitUslug, DtStartEnd},
        {"dbHitMaterial", {{"completed", K::YesNo}}, dbHitMaterial, DtStartEnd},
        {"dbHighClient", {{"completed", K::YesNo}}, dbHighClient, DtStartEnd},
    };
}
