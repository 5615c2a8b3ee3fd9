/*
 * Builds the printed order from the "Заказ.xlsx" template. One joined query reads the order with
 * its client and master, and the Title band gets the salon details, the client, the order number
 * and the start time. The services and then the goods follow, one band per line and each list
 * closed by a footer band carrying its totals. Every SetValue comes after the PasteBand it belongs
 * with, so the sequence of calls is the layout of the document.
 */
#include "orders/order_form.h"

#include "core/date_time.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/money.h"
#include "core/reports/a7rep.h"

namespace {

// Reads only the first SMAIN row (limit 1). It is called right after the Title band is pasted, and
// its six values follow that paste.
void fillSalon(TA7Rep &rep, const Database &db)
{
    SqlQuery main(db, "select NAME, INN, ADRESF, TEL, FAKS, EMAIL from SMAIN limit 1");
    main.exec();
    main.next();   // a salon without its details prints them empty
    const Row<"SMAIN"> salon(main);
    rep.SetValue(QStringLiteral("#name#"), salon.text("NAME"));
    rep.SetValue(QStringLiteral("#inn#"), salon.text("INN"));
    rep.SetValue(QStringLiteral("#factaddress#"), salon.text("ADRESF"));
    rep.SetValue(QStringLiteral("#tel#"), salon.text("TEL"));
    rep.SetValue(QStringLiteral("#fax#"), salon.text("FAKS"));
    rep.SetValue(QStringLiteral("#email#"), salon.text("EMAIL"));
}

} // namespace

QString printOrder(const Database &db, qint64 kod, DocumentSink *sink)
{
    // The left joins keep an order that has no client or no master. CLIENTFIO or WORKNAME then
    // comes back null, and the order still prints.
    SqlQuery order(db, "select p.zakaznomer, p.zakaztimebegin, c.CLIENTFIO, w.WORKNAME from ZPLAN p"
                       " left join SCLIENT c on c.kod = p.kod_sclient left join SWORK w on w.ID = p.kod_swork"
                       " where p.kod = :k");
    order.bind("k", kod).exec();
    // Returns before the report object exists, so no template is opened for a missing order.
    if (!order.next())
        return {};
    const Row<"ZPLAN"> plan(order);

    TA7Rep rep(sink);
    rep.OpenTemplate(QStringLiteral("Заказ.xlsx"));
    rep.PasteBand(QStringLiteral("Title"));
    rep.SetValue(QStringLiteral("#numclient#"), QStringLiteral("1"));
    fillSalon(rep, db);
    // The client and the master are read from the same joined row as the plan, under their own
    // table's Row view.
    rep.SetValue(QStringLiteral("#clientname#"), Row<"SCLIENT">(order).text("CLIENTFIO"));
    rep.SetValue(QStringLiteral("#numzakaz#"), plan.integer("zakaznomer"));
    // The start is prefixed with one space and formatted "HH:mm dd.MM.yyyy".
    rep.SetValue(QStringLiteral("#zakazstarttm#"),
                 QString(QLatin1Char(' ') + plan.moment("zakaztimebegin").toString(QStringLiteral("HH:mm dd.MM.yyyy"))));

    SqlQuery services(db, "select zakazname, price from ZSERVICE where kod_zplan = :k order by kod");
    services.bind("k", kod).exec();
    Money servicesSum;
    // The Row is bound to the query once, before the loop, and each pass reads whatever row next()
    // has just moved to.
    const Row<"ZSERVICE"> service(services);
    while (services.next()) {
        const Money price = service.money("price");
        rep.PasteBand(QStringLiteral("Line"));
        rep.SetValue(QStringLiteral("#usluginame#"), service.text("zakazname"));
        rep.SetValue(QStringLiteral("#uslugiprice#"), QVariant::fromValue(price));
        // The services total adds each price once, with no count: services of 500 and 300 total
        // 800.
        servicesSum += price;
    }
    // The footer is pasted even when the order has no services, and its total is then zero.
    rep.PasteBand(QStringLiteral("Foot"));
    rep.SetValue(QStringLiteral("#uslugisumma#"), QVariant::fromValue(servicesSum));

    SqlQuery goods(db, "select materialname, materialcount, price from ZMATERIAL where kod_zplan = :k order by kod");
    goods.bind("k", kod).exec();
    qint64 pieces = 0;
    Money goodsSum;
    const Row<"ZMATERIAL"> line(goods);
    while (goods.next()) {
        const qint64 count = line.integer("materialcount");
        const Money price = line.money("price");
        rep.PasteBand(QStringLiteral("Line1"));
        rep.SetValue(QStringLiteral("#materialname#"), line.text("materialname"));
        rep.SetValue(QStringLiteral("#materialcount#"), count);
        rep.SetValue(QStringLiteral("#materialprice#"), QVariant::fromValue(price));
        // With a count of 3 at 120, pieces grows by 3 and goodsSum by 360.
        pieces += count;
        // The goods total is what the pieces cost, not the sum of unit prices.
        goodsSum += price * count;
    }
    rep.PasteBand(QStringLiteral("Foot1"));
    rep.SetValue(QStringLiteral("#materialsumcount#"), pieces);
    rep.SetValue(QStringLiteral("#materialsumma#"), QVariant::fromValue(goodsSum));
    rep.SetValue(QStringLiteral("#master#"), Row<"SWORK">(order).text("WORKNAME"));
    // The document is titled "№" plus the order number, and Show's result is what the caller gets
    // back.
    return rep.Show(QStringLiteral("№%1").arg(plan.integer("zakaznomer")));
}
