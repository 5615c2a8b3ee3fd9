#include "clients/client_balance.h"

#include "core/datasets/line_values.h"
#include "core/db/sql_query.h"
#include "core/order_state.h"

namespace ClientBalance {

namespace {

Money orZero(const std::optional<Money> &sum) { return sum.value_or(Money()); }

// The four statements, each yielding rows of (kod_sclient, amount) to be added
// up per client. `clientIs` limits them to some clients ("= :client", "in
// (select ...)"); empty, they read the whole salon. The sums are added up
// by the caller in one pass rather than grouped by SQL: grouping ten years
// of order lines by client makes SQLite sort every one of them first.
struct Statements {
    QString abonement, kassa, uslugi, material;
};

Statements statements(const QString &clientIs)
{
    const auto where = [&](const QString &column, const char *glue) {
        return clientIs.isEmpty() ? QString() : QStringLiteral(" %1 %2 %3").arg(QLatin1String(glue), column, clientIs);
    };
    return {
        QStringLiteral("select c.kod_sclient, %1 as amount from ABONEMENTCLIENT c inner join"
                       " (select kod_abonementclient, sum(price) as price from ABONEMENTCLIENTSERVICE%2"
                       "  group by kod_abonementclient) s on s.kod_abonementclient = c.kod%3")
            .arg(LineValueSql::subscription("c.abonementcount", "s.price", "c.abonementdiscount"),
                 clientIs.isEmpty() ? QString()
                                    : " where kod_abonementclient in (select kod from ABONEMENTCLIENT where kod_sclient "
                                          + clientIs + ")",
                 where("c.kod_sclient", "where")),
        // Summed along the (kod_sclient, KassaSumma) index: each client's
        // total without a sort.
        QStringLiteral("select kod_sclient, sum(KassaSumma) as amount from SKASSA%1 group by kod_sclient")
            .arg(where("kod_sclient", "where")),
        QStringLiteral("select p.kod_sclient, %1 as amount from ZPLAN p inner join ZSERVICE z on z.kod_zplan = p.kod"
                       " where z.ch = 1 and %2%3")
            .arg(LineValueSql::service("z"), orderIs("p", OrderState::Executed), where("p.kod_sclient", "and")),
        QStringLiteral("select p.kod_sclient, %1 as amount from ZPLAN p inner join ZMATERIAL z on z.kod_zplan = p.kod"
                       " where z.ch = 1 and %2%3")
            .arg(LineValueSql::goods("z"), orderIs("p", OrderState::Executed), where("p.kod_sclient", "and")),
    };
}

QHash<qint64, Parts> addUp(const Database &db, const QString &clientIs, const QList<std::pair<QString, QVariant>> &values)
{
    QHash<qint64, Parts> sums;
    const Statements sql = statements(clientIs);
    const std::pair<const QString *, std::optional<Money> Parts::*> parts[] = {
        {&sql.abonement, &Parts::SumAbonement_all},
        {&sql.kassa, &Parts::sumkassa},
        {&sql.uslugi, &Parts::SumUslugi_all},
        {&sql.material, &Parts::SumMaterial_all},
    };
    for (const auto &[statement, part] : parts) {
        SqlQuery query(db, *statement);
        for (const auto &[name, value] : values)
            query.bind(name, value);
        query.exec();
        while (query.next()) {
            std::optional<Money> &sum = sums[query.value("kod_sclient").toLongLong()].*part;
            sum = orZero(sum) + Money::fromUnits(query.value("amount").toLongLong());
        }
    }
    return sums;
}

// A client listed twice (two orders of one client in a day) is worked out once.
template<typename Balance>
QHash<qint64, Money> eachOnce(const QList<qint64> &clients, Balance balance)
{
    QHash<qint64, Money> balances;
    balances.reserve(clients.size());
    for (qint64 client : clients)
        if (!balances.contains(client))
            balances.insert(client, balance(client));
    return balances;
}

} // namespace

Money Parts::calcbalance() const
{
    return orZero(sumkassa) - (orZero(SumUslugi_all) + orZero(SumMaterial_all) + orZero(SumAbonement_all));
}

Money Parts::onCard() const
{
    return orZero(sumkassa).toKopecks()
           - (orZero(SumUslugi_all).toKopecks() + orZero(SumMaterial_all).toKopecks()
              + orZero(SumAbonement_all).toKopecks());
}

Parts parts(const Database &db, qint64 client)
{
    // Each sum follows an index on the client, so one client costs a few
    // look-ups whatever the salon's history.
    return addUp(db, QStringLiteral("= :client"), {{"client", client}}).value(client);
}

QHash<qint64, Parts> partsOf(const Database &db, const QString &clientCondition,
                             const QList<std::pair<QString, QVariant>> &values)
{
    return addUp(db, clientCondition.isEmpty() ? QString() : "in (select kod from SCLIENT where " + clientCondition + ")",
                 values);
}

Money of(const Database &db, qint64 client)
{
    return parts(db, client).calcbalance();
}

QHash<qint64, Money> of(const Database &db, const QList<qint64> &clients)
{
    return eachOnce(clients, [&](qint64 client) { return of(db, client); });
}

Money onCard(const Database &db, qint64 client)
{
    return parts(db, client).onCard();
}

QHash<qint64, Money> onCard(const Database &db, const QList<qint64> &clients)
{
    return eachOnce(clients, [&](qint64 client) { return onCard(db, client); });
}

} // namespace ClientBalance
