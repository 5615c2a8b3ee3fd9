/*
 * Reads catalogue datasets by SQL: the services with the percent of the promotion in force and
 * display texts, the service groups, the promotions with their services, the promotions in force
 * for one service, and the subscriptions with their amounts. catalogueDatasets names each reader
 * with the kinds of its parameters and adapts the parameters to the reader's arguments, wrapping
 * parameterless ones with withoutParams. Readers that add display columns fill them in a loop
 * after the query, from the raw columns found by requireIndex.
 */
#include "catalogues/catalogue_datasets.h"

#include "core/datasets/dataset_query.h"
#include "core/date_time.h"
#include "core/money.h"

namespace {

// The promotion rows in force on a day at a time of day: both dates
// included, the start time included and the end time excluded.
const char *InForce = "ActionDataBegin <= :dt and ActionDataEnd >= :dt and ActionTimeBegin <= :tm and ActionTimeEnd > :tm";

} // namespace

Dataset dbService(const Database &db, const QDate &dt, std::optional<qint64> tm, const QString &servicename)
{
    // Where promotions overlap, the one saved last (greatest Kod) gives the percent.
    QString sql = QStringLiteral(
                      "select a.*, p.ActionPr as pr from SSERVICE a"
                      " left join (select kod_sservice, max(Kod) as latest from SACTION where %1 group by kod_sservice) f"
                      "   on f.kod_sservice = a.KOD"
                      " left join SACTION p on p.Kod = f.latest"
                      " where a.SERVICEDELETE = 0")
                      .arg(InForce);
    // The same `dt` and `tm` values serve every use of the in-force condition in the query.
    QList<std::pair<QString, QVariant>> values = {{"dt", DateTime::dateValue(dt)}, {"tm", bindable(tm)}};
    // The name filter is added only when the text is not blank, through the pattern of
    // prefixPattern with the LikeEscape clause.
    if (!servicename.trimmed().isEmpty()) {
        sql += QStringLiteral(" and a.SERVICENAME like :servicename") + LikeEscape;
        values.append({"servicename", prefixPattern(servicename)});
    }
    sql += " order by a.KOD";
    // `pr` comes from the join, not from SSERVICE, so its kind is given explicitly.
    Dataset rows = readDataset(db, sql, {"SSERVICE"}, {{"pr", ColumnKind::Integer}}, values);

    // Text columns for display, added after the query; rows skipped in the loop keep them empty.
    const int time = rows.addColumn("C_SERVICETIME", ColumnKind::Text);
    const int code = rows.addColumn("C_SERVICECODE", ColumnKind::Text);
    const int cost = rows.addColumn("C_SERVICESUMMA", ColumnKind::Text);
    const int price = rows.addColumn("C_SERVICEPRICE", ColumnKind::Text);
    const int share = rows.addColumn("C_SERVICEPRSALARY", ColumnKind::Text);
    const int action = rows.addColumn("strAction", ColumnKind::Text);
    const int online = rows.addColumn("C_ONLINE", ColumnKind::Text);
    const int ttop = rows.requireIndex(u"TTOP");
    const int serviceTime = rows.requireIndex(u"SERVICETIME");
    const int serviceCode = rows.requireIndex(u"SERVICECODE");
    const int serviceCost = rows.requireIndex(u"SERVICESUMMA");
    const int servicePrice = rows.requireIndex(u"SERVICEPRICE");
    const int serviceShare = rows.requireIndex(u"SERVICEPRSALARY");
    const int noDiscount = rows.requireIndex(u"SERVICECANDISCOUNT");
    const int promotion = rows.requireIndex(u"pr");
    const int offered = rows.requireIndex(u"ONLINE");
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.integer(r, ttop) != 0)
            continue;   // groups carry no service figures
        QVariantList &row = rows.rows[r];
        // SERVICETIME is held in seconds and shown through DateTime::secondsText.
        row[time] = DateTime::secondsText(rows.integer(r, serviceTime));
        row[code] = rows.text(r, serviceCode);
        row[cost] = rows.money(r, serviceCost).toDisplayString();
        row[price] = rows.money(r, servicePrice).toDisplayString();
        row[share] = QString::number(rows.integer(r, serviceShare));
        if (rows.yesNo(r, offered))
            row[online] = QStringLiteral("да");
        // The no-discount mark wins over any promotion; a percent is shown only when above zero,
        // e.g. 15 gives "Акция 15%".
        if (rows.yesNo(r, noDiscount))
            row[action] = QStringLiteral("Скидки и акции не распространяются");
        else if (rows.integer(r, promotion) > 0)
            row[action] = QStringLiteral("Акция %1%").arg(rows.integer(r, promotion));
    }
    return rows;
}

Dataset dbLookupGroup(const Database &db)
{
    // Only groups (TTOP = 1) that are not deleted, ordered by parent and then by key.
    return readDataset(db, "select KOD as kod, KOD_TOP as kod_top, SERVICENAME as servicename from SSERVICE"
                           " where SERVICEDELETE = 0 and TTOP = 1 order by KOD_TOP, KOD",
                       {"SSERVICE"});
}

Dataset dbAction(const Database &db)
{
    // Promotion rows first (kod = kod_action, at the top), then the services
    // under them (kod -2, kod_top = kod_action).
    Dataset rows = readDataset(
        db,
        "select * from ("
        " select kod_action as kod, -1 as kod_top, ActionDataBegin as actiondatabegin, ActionDataEnd as actiondataend,"
        "  ActionTimeBegin as actiontimebegin, ActionTimeEnd as actiontimeend, ActionName as actionname,"
        "  ActionPr as actionpr, 0 as serviceprice, 0 as kod_sservice, 0 as candiscount"
        " from SACTION"
        " group by kod_action, ActionDataBegin, ActionDataEnd, ActionTimeBegin, ActionTimeEnd, ActionName, ActionPr"
        " union all"
        " select -2, a.kod_action, a.ActionDataBegin, a.ActionDataEnd, a.ActionTimeBegin, a.ActionTimeEnd,"
        "  b.SERVICENAME, a.ActionPr, b.SERVICEPRICE, a.kod_sservice, b.SERVICECANDISCOUNT"
        " from SACTION a inner join SSERVICE b on b.KOD = a.kod_sservice"
        ") as q order by kod = -2, kod, kod_top, kod_sservice",
        {},
        {{"kod", ColumnKind::Integer}, {"kod_top", ColumnKind::Integer}, {"actiondatabegin", ColumnKind::Date},
         {"actiondataend", ColumnKind::Date}, {"actiontimebegin", ColumnKind::TimeOfDay},
         {"actiontimeend", ColumnKind::TimeOfDay}, {"actionname", ColumnKind::Text}, {"actionpr", ColumnKind::Integer},
         {"serviceprice", ColumnKind::Money}, {"kod_sservice", ColumnKind::Link}, {"candiscount", ColumnKind::YesNo}});

    const int dateBegin = rows.addColumn("actiondatabegin_str", ColumnKind::Text);
    const int dateEnd = rows.addColumn("actiondataend_str", ColumnKind::Text);
    const int timeBegin = rows.addColumn("actiontimebegin_str", ColumnKind::Text);
    const int timeEnd = rows.addColumn("actiontimeend_str", ColumnKind::Text);
    const int percent = rows.addColumn("actionpr_str", ColumnKind::Text);
    const int kod = rows.requireIndex(u"kod");
    const int servicePrice = rows.requireIndex(u"serviceprice");
    const int actionPr = rows.requireIndex(u"actionpr");
    const int actionDateBegin = rows.requireIndex(u"actiondatabegin");
    const int actionDateEnd = rows.requireIndex(u"actiondataend");
    const int actionTimeBegin = rows.requireIndex(u"actiontimebegin");
    const int actionTimeEnd = rows.requireIndex(u"actiontimeend");
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList &row = rows.rows[r];
        // A service row reuses the date columns for its prices; the time and percent columns stay
        // empty for it.
        if (rows.integer(r, kod) == -2) {
            // A service row shows its price and its price during the promotion.
            const Money price = rows.money(r, servicePrice);
            row[dateBegin] = price.toDisplayString();
            // The price less the promotion's whole percent through Money::lessPercent, e.g. a
            // percent of 10 shows the price reduced by 10 percent.
            row[dateEnd] = price.lessPercent(Percent::fromWhole(rows.integer(r, actionPr))).toDisplayString();
        } else {
            // A promotion row shows its dates as dd.MM.yyyy, its times from seconds and its
            // percent as a number.
            row[dateBegin] = rows.date(r, actionDateBegin).toString("dd.MM.yyyy");
            row[dateEnd] = rows.date(r, actionDateEnd).toString("dd.MM.yyyy");
            row[timeBegin] = DateTime::secondsText(rows.integer(r, actionTimeBegin));
            row[timeEnd] = DateTime::secondsText(rows.integer(r, actionTimeEnd));
            row[percent] = QString::number(rows.integer(r, actionPr));
        }
    }
    return rows;
}

Dataset dbInfoAction(const Database &db, qint64 kod_sservice, const QDate &dt, std::optional<qint64> tm)
{
    // Ordered by Kod, so the last row is the one whose percent dbService takes for the same day
    // and time.
    return readDataset(db, QStringLiteral("select * from SACTION where kod_sservice = :kod_sservice and %1 order by Kod").arg(InForce),
                       {"SACTION"}, {},
                       {{"kod_sservice", kod_sservice}, {"dt", DateTime::dateValue(dt)}, {"tm", bindable(tm)}});
}

Dataset dbAbonement(const Database &db)
{
    // Service rows (fm -1) under their type, then the types (fm = kod, at kod_sabonement 0);
    // the amounts are for all the visits of the type.
    return readDataset(
        db,
        "select * from ("
        " select s.kod as kod, -1 as fm, s.aservicename as aservicename, s.kod_sabonement as kod_sabonement,"
        "  t.abonementcount as aservicecount, s.aservicesumma * t.abonementcount as sebprice,"
        "  s.aserviceprice * t.abonementcount as price, s.aserviceprsalary as aserviceprsalary"
        " from SASERVICE s left join SABONEMENT t on t.kod = s.kod_sabonement"
        " union all"
        " select t.kod, t.kod, t.abonementname, 0, t.abonementcount, v.cost * t.abonementcount,"
        "  v.price * t.abonementcount, 0"
        " from SABONEMENT t left join (select kod_sabonement, sum(aservicesumma) as cost, sum(aserviceprice) as price"
        "  from SASERVICE group by kod_sabonement) v on v.kod_sabonement = t.kod"
        ") as q order by fm <> -1, kod",
        {},
        {{"kod", ColumnKind::Integer}, {"fm", ColumnKind::Integer}, {"aservicename", ColumnKind::Text},
         {"kod_sabonement", ColumnKind::Link}, {"aservicecount", ColumnKind::Integer}, {"sebprice", ColumnKind::Money},
         {"price", ColumnKind::Money}, {"aserviceprsalary", ColumnKind::Integer}});
}

QList<DatasetDef> catalogueDatasets()
{
    return {
        {"dbService",
         {{"dt", ColumnKind::Date}, {"tm", ColumnKind::TimeOfDay}, {"servicename", ColumnKind::Text}},
         [](const Database &db, const DatasetParams &p) {
             // `tm` arrives as an optional integer through integerParam; `servicename` may be
             // empty, which adds no name filter.
             return dbService(db, p.get("dt").toDate(), integerParam(p, "tm"), p.get("servicename").toString());
         }},
        {"dbLookupGroup", {}, withoutParams(dbLookupGroup)},
        {"dbAction", {}, withoutParams(dbAction)},
        {"dbInfoAction",
         {{"kod_sservice", ColumnKind::Link}, {"dt", ColumnKind::Date}, {"tm", ColumnKind::TimeOfDay}},
         [](const Database &db, const DatasetParams &p) {
             // The service key and the moment are passed straight through to dbInfoAction.
             return dbInfoAction(db, p.get("kod_sservice").toLongLong(), p.get("dt").toDate(), integerParam(p, "tm"));
         }},
        {"dbAbonement", {}, withoutParams(dbAbonement)},
    };
}
