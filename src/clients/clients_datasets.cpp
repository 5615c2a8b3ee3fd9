#include "clients/clients_datasets.h"

#include "clients/client_balance.h"
#include "core/datasets/dataset_query.h"
#include "core/money.h"

Dataset dbClients(const Database &db, const ClientFilter &filter)
{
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
    for (const auto &[column, typed] : prefixes)
        if (!typed->isEmpty()) {
            const QString name = QString::fromLatin1(column).toLower();
            conditions << QStringLiteral("CAST(%1 AS TEXT) like :%2%3").arg(column, name, LikeEscape);
            values.append({name, prefixPattern(*typed)});
        }
    const QString clientCondition = conditions.join(" and ");

    // The sums' columns come empty with the rows and are filled below.
    const QList<DatasetColumn> totals = {{"SumAbonement_all", ColumnKind::Money}, {"sumkassa", ColumnKind::Money},
                                         {"SumUslugi_all", ColumnKind::Money}, {"SumMaterial_all", ColumnKind::Money},
                                         {"calcbalance", ColumnKind::Money}};
    QString select = QStringLiteral("select *");
    for (const DatasetColumn &total : totals)
        select += QStringLiteral(", null as ") + total.name;
    Dataset clients = readDataset(db, select + " from SCLIENT where " + clientCondition + " order by kod", {"SCLIENT"},
                                  totals, values);
    // With a filter the sums are limited to the listed clients, so one
    // client costs a few index look-ups rather than a pass over every table.
    const QHash<qint64, ClientBalance::Parts> sums =
        ClientBalance::partsOf(db, conditions.size() == 1 ? QString() : clientCondition, values);
    const int kod = clients.requireIndex(u"kod");
    const int first = clients.requireIndex(totals.first().name);
    for (QVariantList &cells : clients.rows) {
        const ClientBalance::Parts parts = sums.value(cells[kod].toLongLong());
        const std::optional<Money> *each[] = {&parts.SumAbonement_all, &parts.sumkassa, &parts.SumUslugi_all,
                                              &parts.SumMaterial_all};
        for (int i = 0; i < 4; ++i)
            if (*each[i])
                cells[first + i] = QVariant::fromValue(**each[i]);
        cells[first + 4] = QVariant::fromValue(parts.calcbalance());
    }
    return clients;
}

Dataset clientList(const Database &db, std::optional<qint64> kod)
{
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
             return dbClients(db, {integerParam(p, "kod"), p.get("clientkod").toString(),
                                   p.get("clientfio").toString(), p.get("clientkarta").toString(),
                                   p.get("clienttel").toString()});
         }},
    };
}
