#include "clients/client_balance.h"

#include "core/datasets/line_values.h"
#include "core/db/client_ledger.h"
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

QString storedColumns()
{
    QStringList columns;
    for (const char *column : ClientLedger::Columns)
        columns << QLatin1String(column);
    return columns.join(", ");
}

// The sums the database keeps on the client's row (ClientLedger).
Parts stored(const SqlQuery &row)
{
    const auto sum = [&](const char *column) {
        const QVariant v = row.value(column);
        return v.isNull() ? std::optional<Money>() : Money::fromUnits(v.toLongLong());
    };
    return {sum("SumAbonement_all"), sum("sumkassa"), sum("SumUslugi_all"), sum("SumMaterial_all")};
}

// Each client read once from its row, by one statement prepared once. A key
// with no client row (a new card's draft rows before it is saved) has its
// history added up instead.
template<typename Figure>
auto figuresOf(const Database &db, const QList<qint64> &clients, Figure figure)
{
    QHash<qint64, decltype(figure(Parts()))> figures;
    figures.reserve(clients.size());
    SqlQuery query(db, QStringLiteral("select %1 from SCLIENT where kod = :client").arg(storedColumns()));
    for (qint64 client : clients) {
        if (figures.contains(client))
            continue;
        query.bind("client", client);
        query.exec();
        figures.insert(client, figure(query.next() ? stored(query)
                                                   : addUp(db, QStringLiteral("= :client"), {{"client", client}}).value(client)));
    }
    return figures;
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
    return figuresOf(db, QList<qint64>{client}, [](const Parts &p) { return p; }).value(client);
}

QHash<qint64, Parts> partsOf(const Database &db, const QString &clientCondition,
                             const QList<std::pair<QString, QVariant>> &values)
{
    SqlQuery query(db, QStringLiteral("select kod, %1 from SCLIENT%2")
                           .arg(storedColumns(), clientCondition.isEmpty() ? QString() : " where " + clientCondition));
    for (const auto &[name, value] : values)
        query.bind(name, value);
    query.exec();
    QHash<qint64, Parts> sums;
    while (query.next())
        if (const Parts p = stored(query); p.SumAbonement_all || p.sumkassa || p.SumUslugi_all || p.SumMaterial_all)
            sums.insert(query.value("kod").toLongLong(), p);
    return sums;
}

Money of(const Database &db, qint64 client)
{
    return parts(db, client).calcbalance();
}

QHash<qint64, Money> of(const Database &db, const QList<qint64> &clients)
{
    return figuresOf(db, clients, [](const Parts &p) { return p.calcbalance(); });
}

Money onCard(const Database &db, qint64 client)
{
    return parts(db, client).onCard();
}

QHash<qint64, Money> onCard(const Database &db, const QList<qint64> &clients)
{
    return figuresOf(db, clients, [](const Parts &p) { return p.onCard(); });
}

} // namespace ClientBalance
