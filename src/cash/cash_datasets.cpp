#include "cash/cash_datasets.h"

#include "core/datasets/journal_sql.h"
#include "core/db/sql_query.h"

#include <QHash>

using namespace JournalSql;

namespace {

// The article's fields, its key aside.
QStringList articleFields()
{
    QStringList names;
    for (const ColumnDef &c : Schema::table("SARTICLE")->columns)
        if (c.name != QLatin1String("Kod"))
            names << c.name;
    return names;
}

// The fields of a cash row: those of SKASSA and of its article. A journal
// of a day or a client takes them all; the report of a period, whose year
// holds 94,000 rows, takes those it shows and filters by, as each value
// read is a good part of its time.
struct CashFields {
    QString table;          // "a.Kod AS Kod, ..."
    QStringList article;    // article fields, its key aside
};

CashFields allFields()
{
    return {columns("SKASSA", "a"), articleFields()};
}

// The article's fields come as empty columns, filled afterwards from the few
// articles (fillArticles): read with every cash row they made three texts a
// row, much of the time a year's 94,000 rows took. `extra` names further
// columns worked out by the statement; the article is joined only to filter
// by its type.
QString cashSelect(const CashFields &fields, const QString &extra = {}, bool byArticleType = false)
{
    QStringList empty;
    for (const QString &name : fields.article)
        empty << QStringLiteral("null AS %1").arg(name);
    return QStringLiteral("select %1, %2%3 from SKASSA a%4")
        .arg(fields.table, empty.join(QStringLiteral(", ")), extra,
             byArticleType ? QStringLiteral(" join SARTICLE b on b.Kod=a.kod_sarticle") : QString());
}

// Each row's article fields from its article; the rows share the article's
// values rather than each holding a copy.
void fillArticles(const Database &db, Dataset &rows, const QStringList &names)
{
    SqlQuery query(db, QStringLiteral("select Kod, %1 from SARTICLE").arg(names.join(QStringLiteral(", "))));
    query.exec();
    const Dataset articles = Dataset::read(query, {"SARTICLE"});
    QHash<qint64, int> articleRow;
    for (int r = 0; r < articles.rowCount(); ++r)
        articleRow.insert(articles.integer(r, 0), r);
    QList<std::pair<int, int>> fields;   // column in `rows`, column in `articles`
    for (int c = 0; c < names.size(); ++c)
        fields.append({rows.requireIndex(names[c]), c + 1});
    const int link = rows.requireIndex(u"kod_sarticle");
    for (QVariantList &row : rows.rows) {
        const auto article = articleRow.constFind(row.at(link).toLongLong());
        if (article == articleRow.cend())
            continue;
        for (const auto &[to, from] : fields)
            row[to] = articles.rows.at(*article).at(from);
    }
}

Dataset dbKassaClient(const Database &db, const DatasetParams &p)
{
    SqlQuery query(db, cashSelect(allFields()) + " where a.kod_sclient=:kod_sclient order by a.KassaData, a.Kod");
    query.bind("kod_sclient", p.get("kod_sclient"));
    query.exec();
    Dataset rows = Dataset::read(query, {"SKASSA", "SARTICLE"});
    fillArticles(db, rows, articleFields());
    return rows;
}

// The cash rows of the period's whole days, with the filters of the cash
// journal and the cash report: way of payment, kind, article type and
// article. An unset filter lets every row through.
Dataset cashRows(const Database &db, const DatasetParams &p, const Period &period, PeriodEnds ends,
                 const CashFields &fields = allFields(), const QString &extra = {},
                 const QList<DatasetColumn> &kinds = {})
{
    Conditions where;
    where.within("a.KassaData", period, ends);
    for (const char *flag : {"kassamoney", "pr_rash"})
        if (given(p, flag))
            where.add(QStringLiteral("a.%1=:%1").arg(QLatin1String(flag)));
    if (given(p, "articletype"))
        where.add("b.ArticleType=:articletype");
    if (givenKey(p, "articlekod"))
        where.add("a.kod_sarticle=:articlekod");

    SqlQuery query(db, cashSelect(fields, extra, given(p, "articletype")) + where.where() + " order by a.KassaData, a.Kod");
    where.bindTo(query);
    for (const char *flag : {"kassamoney", "pr_rash", "articletype"})
        if (given(p, flag))
            query.bind(flag, p.bound(flag, ColumnKind::YesNo));
    if (givenKey(p, "articlekod"))
        query.bind("articlekod", p.get("articlekod"));
    query.exec();
    Dataset rows = Dataset::read(query, {"SKASSA", "SARTICLE"}, kinds);
    fillArticles(db, rows, fields.article);
    return rows;
}

// One day of the cash journal.
Dataset dbKassa(const Database &db, const DatasetParams &p)
{
    Dataset rows = cashRows(db, p, Period::day(p.get("kassadata").toDate()), PeriodEnds::Both);
    const int kassaData = rows.requireIndex(u"KassaData");
    const int income = rows.requireIndex(u"pr_rash");
    const int amount = rows.requireIndex(u"KassaSumma");
    compute(rows, "tm", ColumnKind::TimeOfDay, [&](int r) -> QVariant {
        const QDateTime moment = rows.moment(r, kassaData);
        return moment.isValid() ? QVariant(qint64(moment.time().msecsSinceStartOfDay() / 1000)) : QVariant();
    });
    // Expenses are stored negative, so "rashod" shows them negative.
    compute(rows, "prihod", ColumnKind::Money, [&](int r) {
        return rows.yesNo(r, income) ? rows.value(r, amount) : QVariant();
    });
    compute(rows, "rashod", ColumnKind::Money, [&](int r) {
        return rows.yesNo(r, income) ? QVariant() : rows.value(r, amount);
    });
    // The day's totals are split into cash and non-cash.
    const int cash = rows.requireIndex(u"KassaMoney");
    for (const bool incomeSide : {true, false})
        for (const bool cashSide : {true, false})
            compute(rows, QStringLiteral("%1%2").arg(incomeSide ? "prihod" : "rashod", cashSide ? "Nal" : "BezNal"),
                    ColumnKind::Money, [&](int r) {
                        return rows.yesNo(r, income) == incomeSide && rows.yesNo(r, cash) == cashSide
                                   ? rows.value(r, amount)
                                   : QVariant();
                    });
    return rows;
}

// The cash operations report of the period.
Dataset dbOtshetKassa(const Database &db, const DatasetParams &p)
{
    // The amount comes as calcSumma only: a column added afterwards
    // reallocated each of a year's 94,000 rows.
    const CashFields fields{QStringLiteral("a.Kod AS Kod, a.KassaData AS KassaData, a.KassaPrim AS KassaPrim,"
                                           " a.KO AS KO, a.KassaMoney AS KassaMoney, a.pr_rash AS pr_rash,"
                                           " a.kod_sarticle AS kod_sarticle"),
                            {QStringLiteral("ArticleName"), QStringLiteral("ArticleType")}};
    return cashRows(db, p, p.period(), PeriodEnds::Given, fields,
                    QStringLiteral(", a.KassaSumma as calcSumma"), {{"calcSumma", ColumnKind::Money}});
}

Dataset dbKO(const Database &db, const DatasetParams &p)
{
    Conditions where;
    where.within("kodata", p.period());
    if (given(p, "konomer"))
        where.add("konomer=:konomer");
    if (given(p, "kotype"))
        where.add("kotype=:kotype");
    SqlQuery query(db, "select * from KO" + where.where() + " order by kodata, kod");
    where.bindTo(query);
    for (const char *name : {"konomer", "kotype"})
        if (given(p, name))
            query.bind(name, p.get(name));
    query.exec();
    Dataset rows = Dataset::read(query, {"KO"});
    const int kind = rows.requireIndex(u"kotype");
    compute(rows, "calcType", ColumnKind::Text, [&](int r) {
        return QStringLiteral("КО-%1").arg(rows.integer(r, kind));
    });
    return rows;
}

} // namespace

QList<DatasetDef> cashDatasets()
{
    using K = ColumnKind;
    return {
        {"dbKassaClient", {{"kod_sclient", K::Link}}, dbKassaClient},
        {"dbKassa",
         {{"kassadata", K::Date}, {"kassamoney", K::YesNo}, {"pr_rash", K::YesNo}, {"articletype", K::YesNo},
          {"articlekod", K::Link}},
         dbKassa},
        {"dbOtshetKassa",
         {{"kassamoney", K::YesNo}, {"pr_rash", K::YesNo}, {"articletype", K::YesNo}, {"articlekod", K::Link}},
         dbOtshetKassa, DtStartEnd},
        {"dbKO", {{"konomer", K::Integer}, {"kotype", K::Integer}}, dbKO, DtStartEnd},
    };
}
