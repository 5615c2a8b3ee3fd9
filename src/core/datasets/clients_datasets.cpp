/*
 * Builds the client list with each client's totals: cash paid in, service and goods lines of
 * orders with zakaztype 2 and ch = 1, and subscriptions, with the balance as cash minus the three
 * charges. The filter narrows clients by key or by typed prefixes, and the same condition is
 * pushed into each sub-total when present. Subscriptions first sum their service prices per
 * subscription, then LineValueSql::subscription turns count, price and discount into an amount
 * that is summed per client.
 */
#include "core/datasets/clients_datasets.h"

#include "core/datasets/dataset_query.h"
#include "core/datasets/line_values.h"

Dataset dbClients(const Database &db, const ClientFilter &filter)
{
    // Deleted clients are never listed; because this first condition is always there, a list of
    // size one tells listed() that no filter was given.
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
            // The lower-cased column name is also the bound parameter's name, e.g. :clientfio.
            const QString name = QString::fromLatin1(column).toLower();
            // CAST to TEXT lets a typed prefix match a column stored as a number as well.
            conditions << QStringLiteral("CAST(%1 AS TEXT) like :%2%3").arg(column, name, LikeEscape);
            values.append({name, prefixPattern(*typed)});
        }
    // This one condition serves both the outer where (%7) and every listed() sub-query, so all of
    // them bind the same named values. Example balance: cash 5000, services 3000, goods 500, no
    // subscription gives 5000 − (3000 + 500 + 0) = 1500.
    const QString clientCondition = conditions.join(" and ");
    // With a filter, each sub-total is limited to the listed clients, so one
    // client's card costs a few index look-ups rather than a pass over every table.
    auto listed = [&](const QString &column) {
        // With a filter such as clientfio "Ив", each sub-total keeps only kod_sclient in (select
        // kod from SCLIENT where clientdelete = 0 and CAST(CLIENTFIO AS TEXT) like :clientfio …);
        // without one it covers every client.
        return conditions.size() == 1 ? QString()
                                      : " and " + column + " in (select kod from SCLIENT where " + clientCondition + ")";
    };

    // The cash total walks the (kod_sclient, KassaSumma) index in client
    // order. The other sub-totals say "group by +column": they read their
    // tables once in storage order and sort the groups, many times faster on
    // a large file than walking the link's index and fetching every row by key.
    const QString sql = QStringLiteral(
        "select a.*, ab.total as SumAbonement_all, k.total as sumkassa, u.total as SumUslugi_all,"
        " m.total as SumMaterial_all,"
        " coalesce(k.total, 0) - (coalesce(u.total, 0) + coalesce(m.total, 0) + coalesce(ab.total, 0)) as calcbalance"
        " from SCLIENT a"
        " left join (select kod_sclient, sum(KassaSumma) as total from SKASSA where 1 = 1 %1"
        "  group by kod_sclient) k on k.kod_sclient = a.kod"
        " left join (select p.kod_sclient, sum(%2) as total from ZSERVICE z inner join ZPLAN p on p.kod = z.kod_zplan"
        "  where z.ch = 1 and p.zakaztype = 2 %3 group by +p.kod_sclient) u on u.kod_sclient = a.kod"
        " left join (select p.kod_sclient, sum(%4) as total from ZMATERIAL z inner join ZPLAN p on p.kod = z.kod_zplan"
        "  where z.ch = 1 and p.zakaztype = 2 %3 group by +p.kod_sclient) m on m.kod_sclient = a.kod"
        " left join (select kod_sclient, sum(%5) as total from ("
        "   select c.kod_sclient, c.abonementcount, c.abonementdiscount, sum(s.price) as price"
        "   from ABONEMENTCLIENT c inner join ABONEMENTCLIENTSERVICE s on s.kod_abonementclient = c.kod"
        "   where 1 = 1 %6 group by c.kod)"
        "  group by +kod_sclient) ab on ab.kod_sclient = a.kod"
        " where %7 order by a.kod")
        .arg(listed("kod_sclient"), LineValueSql::service("z"), listed("p.kod_sclient"), LineValueSql::goods("z"),
             LineValueSql::subscription("abonementcount", "price", "abonementdiscount"),
             listed("c.kod_sclient"), clientCondition);
    // The totals belong to no table, so their kinds are named here. A client with no rows for a
    // sub-total reads null there, while calcbalance counts that sub-total as 0 through coalesce.
    return readDataset(db, sql, {"SCLIENT"},
                       {{"SumAbonement_all", ColumnKind::Money}, {"sumkassa", ColumnKind::Money},
                        {"SumUslugi_all", ColumnKind::Money}, {"SumMaterial_all", ColumnKind::Money},
                        {"calcbalance", ColumnKind::Money}},
                       values);
}

QList<DatasetDef> clientsDatasets()
{
    return {
        {"dbClients",
         {{"kod", ColumnKind::Link}, {"clientkod", ColumnKind::Text}, {"clientfio", ColumnKind::Text},
          {"clientkarta", ColumnKind::Text}, {"clienttel", ColumnKind::Text}},
         [](const Database &db, const DatasetParams &p) {
             // The text parameters become empty strings when absent, and dbClients adds no
             // condition for an empty prefix.
             return dbClients(db, {integerParam(p, "kod"), p.get("clientkod").toString(),
                                   p.get("clientfio").toString(), p.get("clientkarta").toString(),
                                   p.get("clienttel").toString()});
         }},
    };
}
