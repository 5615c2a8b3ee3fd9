#include "clients/client_balance.h"

#include "core/datasets/line_values.h"
#include "core/db/sql_query.h"

namespace ClientBalance {

Money of(const Database &db, qint64 client)
{
    // Each part is summed along an index on the client, so one client costs
    // a few look-ups whatever the salon's history.
    const QString subscriptions =
        QStringLiteral("select coalesce(sum(%1), 0) from ABONEMENTCLIENT c inner join"
                       " (select kod_abonementclient, sum(price) as price from ABONEMENTCLIENTSERVICE"
                       "  where kod_sclient = :client group by kod_abonementclient) s"
                       " on s.kod_abonementclient = c.kod where c.kod_sclient = :client")
            .arg(LineValueSql::subscription("c.abonementcount", "s.price", "c.abonementdiscount"));
    const QString cash = QStringLiteral("select coalesce(sum(KassaSumma), 0) from SKASSA where kod_sclient = :client");
    const QString services = QStringLiteral("select coalesce(sum(%1), 0) from ZPLAN p inner join ZSERVICE z"
                                            " on z.kod_zplan = p.kod where p.kod_sclient = :client"
                                            " and p.zakaztype = 2 and z.ch = 1")
                                 .arg(LineValueSql::service("z"));
    const QString goods = QStringLiteral("select coalesce(sum(%1), 0) from ZPLAN p inner join ZMATERIAL z"
                                         " on z.kod_zplan = p.kod where p.kod_sclient = :client"
                                         " and p.zakaztype = 2 and z.ch = 1")
                              .arg(LineValueSql::goods("z"));
    auto units = [&](const QString &sql) { return SqlQuery::scalar(db, sql, {{"client", client}}).toLongLong(); };
    return Money::fromUnits(units(cash) - units(subscriptions) - units(services) - units(goods));
}

QHash<qint64, Money> of(const Database &db, const QList<qint64> &clients)
{
    QHash<qint64, Money> balances;
    balances.reserve(clients.size());
    for (qint64 client : clients)
        if (!balances.contains(client))
            balances.insert(client, of(db, client));
    return balances;
}

} // namespace ClientBalance
