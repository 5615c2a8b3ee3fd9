#include "clients/clients_datasets.h"

#include "core/datasets/dataset_query.h"
#include "core/datasets/line_values.h"
#include "core/db/sql_query.h"
#include "core/money.h"

#include <QHash>

#include <vector>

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
    // With a filter, each sub-total is limited to the listed clients, so one
    // client's card costs a few index look-ups rather than a pass over every table.
    auto listed = [&](const QString &column) {
        return conditions.size() == 1 ? QString()
                                      : " and " + column + " in (select kod from SCLIENT where " + clientCondition + ")";
    };

    // The sub-totals' columns come empty with the rows and are filled below.
    const QList<DatasetColumn> totals = {{"SumAbonement_all", ColumnKind::Money}, {"sumkassa", ColumnKind::Money},
                                         {"SumUslugi_all", ColumnKind::Money}, {"SumMaterial_all", ColumnKind::Money},
                                         {"calcbalance", ColumnKind::Money}};
    QString select = QStringLiteral("select *");
    for (const DatasetColumn &total : totals)
        select += QStringLiteral(", null as ") + total.name;
    Dataset clients = readDataset(db, select + " from SCLIENT where " + clientCondition + " order by kod", {"SCLIENT"},
                                  totals, values);
    const int first = clients.requireIndex(totals.first().name);
    QHash<qint64, int> rowOf;
    rowOf.reserve(clients.rowCount());
    const int kodColumn = clients.requireIndex(u"kod");
    for (int row = 0; row < clients.rowCount(); ++row)
        rowOf.insert(clients.rows[row][kodColumn].toLongLong(), row);

    // Each sub-total is added up here, in one pass over the rows a statement
    // yields, rather than grouped by the statement: grouping the order lines
    // by client makes SQLite sort every line of the salon's history first.
    // A client with nothing to add up keeps an empty sum.
    struct Sum {
        qint64 units = 0;
        bool any = false;
    };
    auto addUp = [&](const QString &sql) {
        std::vector<Sum> sums(size_t(clients.rowCount()));
        SqlQuery query(db, sql);
        for (const auto &[param, value] : values)
            query.bind(param, value);
        query.exec();
        while (query.next()) {
            const auto row = rowOf.constFind(query.value(0).toLongLong());
            if (row == rowOf.constEnd())
                continue;
            sums[size_t(*row)].units += query.value(1).toLongLong();
            sums[size_t(*row)].any = true;
        }
        return sums;
    };
    const std::vector<Sum> abonements = addUp(
        QStringLiteral("select c.kod_sclient, %1 from ABONEMENTCLIENT c inner join"
                       " (select kod_abonementclient, sum(price) as price from ABONEMENTCLIENTSERVICE"
                       "  group by kod_abonementclient) s on s.kod_abonementclient = c.kod where 1 = 1 %2")
            .arg(LineValueSql::subscription("c.abonementcount", "s.price", "c.abonementdiscount"), listed("c.kod_sclient")));
    // The cash rows are summed along the (kod_sclient, KassaSumma) index,
    // which yields each client's total without a sort.
    const std::vector<Sum> kassa = addUp(
        QStringLiteral("select kod_sclient, sum(KassaSumma) from SKASSA where 1 = 1 %1 group by kod_sclient")
            .arg(listed("kod_sclient")));
    const std::vector<Sum> services = addUp(
        QStringLiteral("select p.kod_sclient, %1 from ZSERVICE z inner join ZPLAN p on p.kod = z.kod_zplan"
                       " where z.ch = 1 and p.zakaztype = 2 %2")
            .arg(LineValueSql::service("z"), listed("p.kod_sclient")));
    const std::vector<Sum> goods = addUp(
        QStringLiteral("select p.kod_sclient, %1 from ZMATERIAL z inner join ZPLAN p on p.kod = z.kod_zplan"
                       " where z.ch = 1 and p.zakaztype = 2 %2")
            .arg(LineValueSql::goods("z"), listed("p.kod_sclient")));

    for (int row = 0; row < clients.rowCount(); ++row) {
        QVariantList &cells = clients.rows[row];
        const Sum *parts[] = {&abonements[size_t(row)], &kassa[size_t(row)], &services[size_t(row)], &goods[size_t(row)]};
        for (int i = 0; i < 4; ++i)
            if (parts[i]->any)
                cells[first + i] = QVariant::fromValue(Money::fromUnits(parts[i]->units));
        cells[first + 4] = QVariant::fromValue(
            Money::fromUnits(kassa[size_t(row)].units)
            - Money::fromUnits(services[size_t(row)].units + goods[size_t(row)].units + abonements[size_t(row)].units));
    }
    return clients;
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
