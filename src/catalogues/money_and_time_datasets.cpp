/*
 * Reads the discount card, production calendar and cash article datasets, and registers them with
 * their parameters. dbArticle and dbLookupTypeOplata run the same query and differ only in the
 * name they are registered under. The calendar read adds a month-name column in C++ after the
 * query.
 */
#include "catalogues/money_and_time_datasets.h"

#include "core/datasets/dataset_query.h"

namespace {

Dataset articles(const Database &db, std::optional<bool> articletype)
{
    // The yes/no kind is stored as 1 or 0. An empty kind stays empty, so the bound parameter is
    // null and the equality in the query matches nothing.
    const std::optional<int> stored = articletype ? std::optional<int>(*articletype ? 1 : 0) : std::nullopt;
    return readDataset(db, "select * from SARTICLE where ArticleType = :articletype and ArticleDelete = 0 order by Kod",
                       {"SARTICLE"}, {}, {{"articletype", bindable(stored)}});
}

} // namespace

Dataset dbDiscountCard(const Database &db) { return readDataset(db, "select * from SKARTA order by KOD", {"SKARTA"}); }

Dataset dbCalendar(const Database &db, std::optional<qint64> syear)
{
    Dataset rows = readDataset(db, "select * from SCALENDAR where SYEAR = :syear order by SMONTH", {"SCALENDAR"}, {},
                               {{"syear", bindable(syear)}});
    // The column is added after the read and filled for each row from SMONTH through TDM::month.
    const int monthName = rows.addColumn("SMonthS", ColumnKind::Text);
    const int month = rows.requireIndex(u"SMONTH");
    for (int r = 0; r < rows.rowCount(); ++r)
        rows.rows[r][monthName] = TDM::month(int(rows.integer(r, month)));
    return rows;
}

Dataset dbArticle(const Database &db, std::optional<bool> articletype) { return articles(db, articletype); }
Dataset dbLookupTypeOplata(const Database &db, std::optional<bool> articletype) { return articles(db, articletype); }

QList<DatasetDef> moneyAndTimeDatasets()
{
    // Adapts a reader that takes the yes/no kind to the common (db, params) form, reading
    // articletype with yesNoParam. A plain function pointer is enough because both readers are
    // free functions.
    auto byArticleType = [](Dataset (*read)(const Database &, std::optional<bool>)) {
        return [read](const Database &db, const DatasetParams &p) { return read(db, yesNoParam(p, "articletype")); };
    };
    return {
        {"dbDiscountCard", {}, withoutParams(dbDiscountCard)},
        {"dbCalendar", {{"syear", ColumnKind::Integer}},
         [](const Database &db, const DatasetParams &p) { return dbCalendar(db, integerParam(p, "syear")); }},
        {"dbArticle", {{"articletype", ColumnKind::YesNo}}, byArticleType(dbArticle)},
        {"dbLookupTypeOplata", {{"articletype", ColumnKind::YesNo}}, byArticleType(dbLookupTypeOplata)},
    };
}
