#include "orders/order_form.h"

#include "core/date_time.h"
#include "core/db/sql_query.h"
#include "core/money.h"
#include "core/reports/a7rep.h"

namespace {

void fillSalon(TA7Rep &rep, const Database &db)
{
    SqlQuery main(db, "select NAME, INN, ADRESF, TEL, FAKS, EMAIL from SMAIN limit 1");
    main.exec();
    const bool found = main.next();
    int column = 0;
    for (const char *marker : {"#name#", "#inn#", "#factaddress#", "#tel#", "#fax#", "#email#"})
        rep.SetValue(QLatin1String(marker), found ? main.value(column++).toString() : QString());
}

} // namespace

QString printOrder(const Database &db, qint64 kod, DocumentSink *sink)
{
    SqlQuery order(db, "select p.zakaznomer, p.zakaztimebegin, c.CLIENTFIO, w.WORKNAME from ZPLAN p"
                       " left join SCLIENT c on c.kod = p.kod_sclient left join SWORK w on w.ID = p.kod_swork"
                       " where p.kod = :k");
    order.bind("k", kod).exec();
    if (!order.next())
        return {};

    TA7Rep rep(sink);
    rep.OpenTemplate(QStringLiteral("Заказ.xlsx"));
    rep.PasteBand(QStringLiteral("Title"));
    rep.SetValue(QStringLiteral("#numclient#"), QStringLiteral("1"));
    fillSalon(rep, db);
    rep.SetValue(QStringLiteral("#clientname#"), order.value(2).toString());
    rep.SetValue(QStringLiteral("#numzakaz#"), order.value(0).toLongLong());
    rep.SetValue(QStringLiteral("#zakazstarttm#"),
                 QString(QLatin1Char(' ') + DateTime::momentFrom(order.value(1)).toString(QStringLiteral("HH:mm dd.MM.yyyy"))));

    SqlQuery services(db, "select zakazname, price from ZSERVICE where kod_zplan = :k order by kod");
    services.bind("k", kod).exec();
    Money servicesSum;
    while (services.next()) {
        const Money price = Money::fromUnits(services.value(1).toLongLong());
        rep.PasteBand(QStringLiteral("Line"));
        rep.SetValue(QStringLiteral("#usluginame#"), services.value(0).toString());
        rep.SetValue(QStringLiteral("#uslugiprice#"), QVariant::fromValue(price));
        servicesSum += price;
    }
    rep.PasteBand(QStringLiteral("Foot"));
    rep.SetValue(QStringLiteral("#uslugisumma#"), QVariant::fromValue(servicesSum));

    SqlQuery goods(db, "select materialname, materialcount, price from ZMATERIAL where kod_zplan = :k order by kod");
    goods.bind("k", kod).exec();
    qint64 pieces = 0;
    Money goodsSum;
    while (goods.next()) {
        const qint64 count = goods.value(1).toLongLong();
        const Money price = Money::fromUnits(goods.value(2).toLongLong());
        rep.PasteBand(QStringLiteral("Line1"));
        rep.SetValue(QStringLiteral("#materialname#"), goods.value(0).toString());
        rep.SetValue(QStringLiteral("#materialcount#"), count);
        rep.SetValue(QStringLiteral("#materialprice#"), QVariant::fromValue(price));
        pieces += count;
        // The goods total is what the pieces cost, not the sum of unit prices.
        goodsSum += price * count;
    }
    rep.PasteBand(QStringLiteral("Foot1"));
    rep.SetValue(QStringLiteral("#materialsumcount#"), pieces);
    rep.SetValue(QStringLiteral("#materialsumma#"), QVariant::fromValue(goodsSum));
    rep.SetValue(QStringLiteral("#master#"), order.value(3).toString());
    return rep.Show(QStringLiteral("№%1").arg(order.value(0).toLongLong()));
}
