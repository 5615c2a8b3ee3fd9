/*
 * Reads the directory's client lists and registers the dbClients dataset. dbClients builds its
 * where clause from a ClientFilter and reads SCLIENT with an empty calcbalance column. It then
 * fills that column in memory from the four ledger sums on each row. clientList reads fewer
 * columns and leaves calcbalance empty.
 */
#include "clients/clients_datasets.h"

#include <iterator>

#include "clients/client_balance.h"
#include "core/db/client_ledger.h"
#include "core/datasets/dataset_query.h"
#include "core/money.h"

Dataset dbClients(const Database &db, const ClientFilter &filter)
{
    // Deleted clients are excluded whatever else the filter asks for.
    QStringList conditions = {QStringLiteral("clientdelete = 0")};
    QList<std::pair<QString, QVariant>> values;
    if (filter.kod) {
        conditions << QStringLiteral("kod = :kod");
        values.append({"kod", *filter.kod});
    }
    const std::pair<const char *, const QString *> prefixes[] = {
        {"CLIENTKOD", &filter.clientkod},
        {"CLIENTFIO", &filter.clientfio},
        {"CLIENTKARTA", &filter.clientkarta},
        {"CLIENTTEL", &filter.clienttel},
    };
    // Each non-empty text adds one prefix condition and one bound value. The bind name is the
    // column name in lower case, so CLIENTFIO binds :clientfio.
    for (const auto &[column, typed] : prefixes)
        if (!typed->isEmpty()) {
            const QString name = QString::fromLatin1(column).toLower();
            // The cast lets a numeric column such as the client number match on its leading digits
            // too.
            conditions << QStringLiteral("CAST(%1 AS TEXT) like :%2%3").arg(column, name, LikeEscape);
            values.append({name, prefixPattern(*typed)});
        }
    const QString clientCondition = conditions.join(" and ");

    // The four sums are kept on the client's row (ClientLedger); only the
    // balance they make is worked out here.
    Dataset clients = readDataset(db, "select *, null as calcbalance from SCLIENT where " + clientCondition + " order by kod",
                                  {"SCLIENT"}, {{"calcbalance", ColumnKind::Money}}, values);
    // The ledger columns are located by name once, before the row loop, in the order of
    // ClientLedger::Columns; sum(i) relies on that order to fill the Parts fields.
    int sums[std::size(ClientLedger::Columns)];
    for (std::size_t i = 0; i < std::size(sums); ++i)
        sums[i] = clients.requireIndex(QString::fromLatin1(ClientLedger::Columns[i]));
    const int balance = clients.requireIndex(u"calcbalance");
    for (QVariantList &cells : clients.rows) {
        const auto sum = [&](int i) {
            const QVariant &v = cells[sums[i]];
            // A null sum stays an empty optional instead of becoming 0, and ClientBalance::Parts
            // decides how it counts.
            return v.isNull() ? std::optional<Money>() : v.value<Money>();
        };
        const ClientBalance::Parts parts{sum(0), sum(1), sum(2), sum(3)};
        cells[balance] = QVariant::fromValue(parts.calcbalance());
    }
    return clients;
}

Dataset clientList(const Database &db, std::optional<qint64> kod)
{
    // The kod condition and its bound value are added under the same test, so the query never
    // carries a placeholder without a value.
    return readDataset(db,
                       QStringLiteral("select kod, CLIENTKOD, CLIENTFIO, CLIENTTEL, CLIENTADRES, CLIENTDAY, CLIENTKARTA,"
                                      " CLIENTKARTAPR, CLIENTBLACK, null as calcbalance from SCLIENT"
                                      " where clientdelete = 0%1 order by kod")
                           .arg(kod ? QStringLiteral(" and kod = :kod") : QString()),
                       {"SCLIENT"}, {{"calcbalance", ColumnKind::Money}},
                       kod ? QList<std::pair<QString, QVariant>>{{"kod", *kod}} : QList<std::pair<QString, QVariant>>{});
}

QList<DatasetDef> clientsDatasets()
{
    return {
        {"dbClients",
         {{"kod", ColumnKind::Link}, {"clientkod", ColumnKind::Text}, {"clientfio", ColumnKind::Text},
          {"clientkarta", ColumnKind::Text}, {"clienttel", ColumnKind::Text}},
         [](const Database &db, const DatasetParams &p) {
             // An absent kod leaves the list unrestricted by key. Missing texts become empty
             // strings, which add no condition.
             return dbClients(db, {integerParam(p, "kod"), p.get("clientkod").toString(),
                                   p.get("clientfio").toString(), p.get("clientkarta").toString(),
                                   p.get("clienttel").toString()});
         }},
    };
}
