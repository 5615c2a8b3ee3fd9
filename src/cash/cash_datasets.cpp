#include "cash/cash_datasets.h"

#include "core/datasets/journal_sql.h"
#include "core/db/sql_query.h"

using namespace JournalSql;

namespace {

QString cashSelect()
{
    return QStringLiteral("select %1, %2 from SKASSA a left join SARTICLE b on b.Kod=a.kod_sarticle")
        .arg(columns("SKASSA", "a"), columns("SARTICLE", "b", {"Kod"}));
}

Dataset dbKassaClient(const Database &db, const DatasetParams &p)
{
    SqlQuery query(db, cashSelect() + " where a.kod_sclient=:kod_sclient order by a.KassaData, a.Kod");
    query.bind("kod_sclient", p.get("kod_sclient"));
    query.exec();
    return Dataset::read(query, {"SKASSA", "SARTICLE"});
}

// The cash rows from `from` up to (not including) the moment `before`, with
// the filters of the cash journal and the cash report: way of payment, kind,
// article type and article. An unset filter lets every row through.
Dataset cashRows(const Database &db, const DatasetParams &p, const QVariant &from, const QVariant &before,
                 bool periodRequired)
{
    Conditions where;
    if (periodRequired || !from.isNull())
        where.add("a.KassaData>=:from");
    if (periodRequired || !before.isNull())
        where.add("a.KassaData<:before");
    for (const char *flag : {"kassamoney", "pr_rash"})
        if (given(p, flag))
            where.add(QStringLiteral("a.%1=:%1").arg(QLatin1String(flag)));
    if (given(p, "articletype"))
        where.add("b.ArticleType=:articletype");
    if (givenKey(p, "articlekod"))
        where.add("a.kod_sarticle=:articlekod");

    SqlQuery query(db, cashSelect() + where.where() + " order by a.KassaData, a.Kod");
    if (periodRequired || !from.isNull())
        query.bind("from", from);
    if (periodRequired || !before.isNull())
        query.bind("before", before);
    for (const char *flag : {"kassamoney", "pr_rash", "articletype"})
        if (given(p, flag))
            query.bind(flag, p.bound(flag, ColumnKind::YesNo));
    if (givenKey(p, "articlekod"))
        query.bind("articlekod", p.get("articlekod"));
    query.exec();
    return Dataset::read(query, {"SKASSA", "SARTICLE"});
}

// One day of the cash journal.
Dataset dbKassa(const Database &db, const DatasetParams &p)
{
    Dataset rows = cashRows(db, p, date(p, "kassadata"), dayAfter(p, "kassadata"), true);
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

// The cash operations report: the days from dtstart to dtend, both whole.
Dataset dbOtshetKassa(const Database &db, const DatasetParams &p)
{
    Dataset rows = cashRows(db, p, date(p, "dtstart"), dayAfter(p, "dtend"), false);
    const int amount = rows.requireIndex(u"KassaSumma");
    compute(rows, "calcSumma", ColumnKind::Money, [&](int r) { return rows.value(r, amount); });
    return rows;
}

Dataset dbKO(const Database &db, const DatasetParams &p)
{
    Conditions where;
    if (given(p, "dtstart"))
        where.add("kodata>=:dtstart");
    if (given(p, "dtend"))
        where.add("kodata<=:dtend");
    if (given(p, "konomer"))
        where.add("konomer=:konomer");
    if (given(p, "kotype"))
        where.add("kotype=:kotype");
    SqlQuery query(db, "select * from KO" + where.where() + " order by kodata, kod");
    for (const char *name : {"dtstart", "dtend"})
        if (given(p, name))
            query.bind(name, date(p, name));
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
         {{"dtstart", K::Date}, {"dtend", K::Date}, {"kassamoney", K::YesNo}, {"pr_rash", K::YesNo},
          {"articletype", K::YesNo}, {"articlekod", K::Link}},
         dbOtshetKassa},
        {"dbKO", {{"dtstart", K::Date}, {"dtend", K::Date}, {"konomer", K::Integer}, {"kotype", K::Integer}}, dbKO},
    };
}
