/*
 * Reads what the order editor needs to fill itself, and writes nothing. Each function runs its own
 * queries against the Database it is given. serviceLine asks promotionInForce for the promotion,
 * and goodsLine refuses a delivery when stockLeft finds no pieces. The three client lookups share
 * one column list and one row reader, so each returns the same OrderClient shape, with kod 0 when
 * nothing matched.
 */
#include "orders/order_editor_data.h"

#include "clients/clients_datasets.h"
#include "core/data_module.h"
#include "core/datasets/dataset_query.h"
#include "core/date_time.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/errors.h"

namespace OrderEditorData {

Percent cardPercent(const Database &db, qint64 kod_sclient)
{
    return Percent::fromWhole(
        SqlQuery::scalar(db, "select CLIENTKARTAPR from SCLIENT where kod = :c", {{"c", kod_sclient}}).toLongLong());
}

// When several promotions match the moment, "order by Kod desc limit 1" picks the one with the
// highest key. With no match the scalar yields 0 percent. For example, at 14:00 a promotion
// running 10:00–14:00 does not count, because its end time is excluded.
Percent promotionInForce(const Database &db, qint64 kod_sservice, const QDateTime &moment)
{
    // The same rule as the service catalogue's «Акция»: both days included,
    // the start time included and the end time excluded.
    return Percent::fromWhole(
        SqlQuery::scalar(db, "select ActionPr from SACTION where kod_sservice = :s"
                             " and ActionDataBegin <= :dt and ActionDataEnd >= :dt"
                             " and ActionTimeBegin <= :tm and ActionTimeEnd > :tm order by Kod desc limit 1",
                         {{"s", kod_sservice}, {"dt", DateTime::dateValue(moment.date())},
                          {"tm", DateTime::timeValue(moment.time())}})
            .toLongLong());
}

OrderServiceLine serviceLine(const Database &db, qint64 kod_sservice, const QDateTime &moment)
{
    // Only catalogue rows with TTOP = 0 are taken; any other key gets the same "not found"
    // refusal.
    SqlQuery q(db, "select SERVICENAME, SERVICETIME, SERVICEPRICE, SERVICECANDISCOUNT, SERVICEPRSALARY, SERVICESUMMA"
                   " from SSERVICE where KOD = :s and TTOP = 0");
    q.bind("s", kod_sservice).exec();
    if (!q.next())
        throw DomainError(QStringLiteral("Услуга не найдена!"));
    const Row<"SSERVICE"> service(q);
    OrderServiceLine l;
    l.zakazname = service.text("SERVICENAME");
    // The catalogue length is carried as a count of seconds, so zakaztime is in the same unit as
    // the order's times.
    l.zakaztime = service.seconds("SERVICETIME").value;
    l.price = service.money("SERVICEPRICE");
    l.candiscount = service.yesNo("SERVICECANDISCOUNT");
    l.prsalary = service.percent("SERVICEPRSALARY");
    l.price_seb = service.money("SERVICESUMMA");
    if (!l.candiscount)
        l.zaction = promotionInForce(db, kod_sservice, moment);
    return l;
}

QList<UsableSubscription> usableSubscriptions(const Database &db, qint64 kod_sclient, const QDate &date)
{
    // The visits left are counted where the client card counts them.
    QList<UsableSubscription> usable;
    // Only the dbAbonementCount dataset is read, with the day and the client as its parameters.
    // Its column indexes are resolved once, before the rows are walked.
    for (const DatasetDef &def : subscriptionDatasets()) {
        if (def.name != QLatin1String("dbAbonementCount"))
            continue;
        const Dataset rows = def.read(db, {{"dt", date}, {"kod_sclient", kod_sclient}});
        const int kod = rows.requireIndex(u"kod");
        const int nomer = rows.requireIndex(u"abonementnomer");
        const int name = rows.requireIndex(u"abonementname");
        const int free = rows.requireIndex(u"FreeCount");
        // A row is kept only while FreeCount is above 0: a subscription with 2 visits left is
        // offered, one with 0 is not.
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.integer(r, free) > 0)
                usable.append({rows.integer(r, kod), rows.integer(r, nomer), rows.text(r, name), rows.integer(r, free)});
    }
    return usable;
}

QList<OrderServiceLine> subscriptionLines(const Database &db, qint64 kod_abonementclient)
{
    SqlQuery q(db, "select s.servicename, s.tm, s.price, s.price_seb, s.pr_salary, a.abonementnomer"
                   " from ABONEMENTCLIENTSERVICE s inner join ABONEMENTCLIENT a on a.kod = s.kod_abonementclient"
                   " where s.kod_abonementclient = :a order by s.kod");
    q.bind("a", kod_abonementclient).exec();
    // Both row readers sit on the one joined query, so a single next() moves them together. The
    // lines come back in the order of s.kod, each with kod_abonement set to the subscription asked
    // for.
    const Row<"ABONEMENTCLIENTSERVICE"> service(q);
    const Row<"ABONEMENTCLIENT"> subscription(q);
    QList<OrderServiceLine> lines;
    while (q.next()) {
        OrderServiceLine l;
        l.zakazname = service.text("servicename");
        l.zakaztime = service.seconds("tm").value;
        l.abonement_price = service.money("price");
        l.abonement_priceseb = service.money("price_seb");
        l.abonement_prsalary = service.percent("pr_salary");
        l.kod_abonement = kod_abonementclient;
        l.abonementnomer = subscription.integer("abonementnomer");
        lines.append(l);
    }
    return lines;
}

qint64 stockLeft(const Database &db, qint64 kod_umaterial)
{
    // The pieces received minus the sum of the write-off rows (spisanie = 1) pointing at the
    // receipt. coalesce turns "no write-offs" into 0. For example, 5 received with write-offs of 2
    // and 1 leaves 2.
    return SqlQuery::scalar(db, "select r.materialcount - coalesce((select sum(w.materialcount) from UMATERIAL w"
                                " where w.kod_umaterial = r.kod and w.spisanie = 1), 0)"
                                " from UMATERIAL r where r.kod = :b and r.spisanie = 0",
                            {{"b", kod_umaterial}})
        .toLongLong();
}

OrderGoodsLine goodsLine(const Database &db, qint64 kod_umaterial)
{
    SqlQuery q(db, "select m.MATERIALNAME, r.price, r.materialprice, r.kod_smaterial from UMATERIAL r"
                   " inner join SMATERIAL m on m.KOD = r.kod_smaterial where r.kod = :b and r.spisanie = 0");
    q.bind("b", kod_umaterial).exec();
    const Row<"SMATERIAL"> good(q);
    const Row<"UMATERIAL"> batch(q);
    // Refuses both a key that is not an undeleted receipt row and a delivery with nothing left. A
    // new line keeps the default count of 1 piece.
    if (!q.next() || stockLeft(db, kod_umaterial) <= 0)
        throw DomainError(QStringLiteral("Отсутствует на складе товар \"%1\"").arg(good.text("MATERIALNAME")));
    OrderGoodsLine l;
    l.materialname = good.text("MATERIALNAME");
    l.price = batch.money("price");
    l.price_seb = batch.money("materialprice");
    l.kod_smaterial = batch.integer("kod_smaterial");
    l.kod_umaterial = kod_umaterial;
    return l;
}

namespace {

const char *const ClientColumns = "select kod, CLIENTKOD, CLIENTFIO, CLIENTTEL, CLIENTKARTA, CLIENTKARTAPR from SCLIENT";

OrderClient clientOf(const Row<"SCLIENT"> &client)
{
    return {client.integer("kod"), client.integer("CLIENTKOD"), client.text("CLIENTFIO"), client.text("CLIENTTEL"),
            client.text("CLIENTKARTA"), client.percent("CLIENTKARTAPR")};
}

OrderClient clientOf(const SqlQuery &q)
{
    return clientOf(Row<"SCLIENT">(q));
}

} // namespace

OrderClient client(const Database &db, qint64 kod)
{
    SqlQuery q(db, QString::fromLatin1(ClientColumns) + " where kod = :kod");
    q.bind("kod", kod).exec();
    // An unknown key gives a default OrderClient, whose kod 0 is what callers test.
    return q.next() ? clientOf(q) : OrderClient();
}

OrderClient findClient(const Database &db, ClientSearch field, const QString &text)
{
    // A blank search finds nothing, rather than matching every client through an empty prefix.
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {};
    QString where;
    QVariant value;
    switch (field) {
    case ClientSearch::Name: where = "CLIENTFIO"; break;
    case ClientSearch::Phone: where = "CLIENTTEL"; break;
    case ClientSearch::Card: where = "CLIENTKARTA"; break;
    case ClientSearch::Number: where = "CLIENTKOD"; break;
    }
    QString sql = QString::fromLatin1(ClientColumns) + " where ";
    // The number search wants a whole number: text like "12a" fails toLongLong and returns an
    // empty client instead of querying. The other fields match the typed text as an escaped LIKE
    // prefix.
    if (field == ClientSearch::Number) {
        bool ok = false;
        value = typed.toLongLong(&ok);
        if (!ok)
            return {};
        sql += where + " = :v";
    } else {
        value = prefixPattern(typed);
        sql += where + " like :v" + LikeEscape;
    }
    // Among several matches the lowest key wins. Black-listed and deleted clients are not filtered
    // out here.
    SqlQuery q(db, sql + " order by kod limit 1");
    q.bind("v", value).exec();
    return q.next() ? clientOf(q) : OrderClient();
}

QList<OrderClient> offeredClients(const Database &db)
{
    // Black-listed and deleted clients are left out. The sort makes clients with the same name
    // appear by client number, then by key.
    SqlQuery q(db, QString::fromLatin1(ClientColumns)
                       + " where CLIENTBLACK = 0 and CLIENTDELETE = 0 order by CLIENTFIO, CLIENTKOD, kod");
    q.exec();
    // The columns are looked up once for all the rows.
    const Row<"SCLIENT"> client(q);
    QList<OrderClient> offered;
    while (q.next())
        offered.append(clientOf(client));
    return offered;
}

} // namespace OrderEditorData
