#include "clients/clients_datasets.h"

#include "core/datasets/journal_sql.h"
#include "core/datasets/line_values.h"
#include "core/db/sql_query.h"
#include "core/order_state.h"

using namespace JournalSql;

namespace {

// pricesum: the price of one visit of each of the subscription's services
// summed; pricesumcount: what the subscription is worth, as the client
// balance counts it. Both empty for a subscription without services.
QString pricedSubscriptions(const QString &extraColumns, const QString &joins)
{
    return QStringLiteral("select %1%2, sum(s.price) as pricesum,"
                          " %3 as pricesumcount"
                          " from ABONEMENTCLIENT a%4"
                          " left join ABONEMENTCLIENTSERVICE s on s.kod_abonementclient=a.kod")
        .arg(columns("ABONEMENTCLIENT", "a"), extraColumns,
             LineValueSql::subscription("a.abonementcount", "sum(s.price)", "a.abonementdiscount"), joins);
}

const QList<DatasetColumn> PriceKinds = {{"pricesum", ColumnKind::Money}, {"pricesumcount", ColumnKind::Money}};

Dataset dbAbonementClient(const Database &db, const DatasetParams &p)
{
    SqlQuery query(db, pricedSubscriptions({}, {}) + " where a.kod_sclient=:kod_sclient group by a.kod order by a.kod");
    query.bind("kod_sclient", p.get("kod_sclient"));
    query.exec();
    return Dataset::read(query, {"ABONEMENTCLIENT"}, PriceKinds);
}

Dataset dbProdAbonent(const Database &db, const DatasetParams &p)
{
    Conditions where;
    where.within("a.abonementdata", p.period(), PeriodEnds::Both).add("c.CLIENTDELETE=0");
    SqlQuery query(db, pricedSubscriptions(", " + columns("SCLIENT", "c", {"kod"}), " join SCLIENT c on c.kod=a.kod_sclient")
                           + where.where() + " group by a.kod, c.kod order by a.abonementdata, a.kod");
    where.bindTo(query);
    query.exec();
    return Dataset::read(query, {"ABONEMENTCLIENT", "SCLIENT"}, PriceKinds);
}

// The client's subscriptions valid on the day, with the visits booked (orders
// not yet completed), used (completed) and left. A visit is one order of the
// client within the subscription's period holding any of its service lines.
Dataset dbAbonementCount(const Database &db, const DatasetParams &p)
{
    const QString valid = QStringLiteral("%1.abonementdatestart<=:dt and %1.abonementdateend>=:dt and %1.kod_sclient=:kod_sclient");
    SqlQuery query(db, QStringLiteral(
        "select %1, coalesce(v.ozidcount,0) as ozidcount, coalesce(v.vipcount,0) as vipcount,"
        " coalesce(a.abonementcount,0)-coalesce(v.ozidcount,0)-coalesce(v.vipcount,0) as FreeCount"
        " from ABONEMENTCLIENT a left join ("
        "  select l.kod_abonement, count(distinct case when not %4 then z.kod end) as ozidcount,"
        "   count(distinct case when %4 then z.kod end) as vipcount"
        "  from ABONEMENTCLIENT s join ZSERVICE l on l.kod_abonement=s.kod join ZPLAN z on z.kod=l.kod_zplan"
        "  where %2 and z.kod_sclient=:kod_sclient and z.dt>=s.abonementdatestart and z.dt<=s.abonementdateend"
        "  group by l.kod_abonement) v on v.kod_abonement=a.kod"
        " where %3 order by a.kod")
        .arg(columns("ABONEMENTCLIENT", "a"), valid.arg("s"), valid.arg("a"), orderIs("z", OrderState::Executed)));
    query.bind("dt", date(p, "dt")).bind("kod_sclient", p.get("kod_sclient"));
    query.exec();
    using K = ColumnKind;
    return Dataset::read(query, {"ABONEMENTCLIENT"},
                         {{"ozidcount", K::Integer}, {"vipcount", K::Integer}, {"FreeCount", K::Integer}});
}

} // namespace

QList<DatasetDef> subscriptionDatasets()
{
    using K = ColumnKind;
    return {
        {"dbAbonementClient", {{"kod_sclient", K::Link}}, dbAbonementClient},
        {"dbProdAbonent", {}, dbProdAbonent, DtStartEnd},
        {"dbAbonementCount", {{"dt", K::Date}, {"kod_sclient", K::Link}}, dbAbonementCount},
    };
}
