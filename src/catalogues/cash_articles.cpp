/*
 * Writes the cash desk articles of SARTICLE: checks the input, then inserts, updates or marks rows
 * deleted inside a transaction. The check runs before the transaction opens, so rejected input
 * starts no write.
 */
#include "catalogues/cash_articles.h"

#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

namespace {

void check(const ArticleData &a)
{
    InputCheck("SARTICLE")
        .required(a.ArticleName, QStringLiteral("Укажите название статьи!"))
        .fits("ArticleKod", a.ArticleKod, "Код")
        .fits("ArticleName", a.ArticleName, "Название")
        .fits("ArticlePrim", a.ArticlePrim, "Примечание")
        .done();
}

// Holds only the three editable columns; ArticleType and ArticleDelete are set in add alone, so
// edit never changes the kind.
Record<"SARTICLE"> row(const ArticleData &a)
{
    Record<"SARTICLE"> row;
    row.set("ArticleName", a.ArticleName).set("ArticleKod", a.ArticleKod).set("ArticlePrim", a.ArticlePrim);
    return row;
}

} // namespace

namespace CashArticles {

qint64 add(Database &db, bool ArticleType, const ArticleData &article)
{
    check(article);
    Transaction transaction(db);
    const qint64 kod = row(article).set("ArticleType", ArticleType).set("ArticleDelete", false).insert(db);
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const ArticleData &article)
{
    check(article);
    Transaction transaction(db);
    // The existence check runs inside the same transaction as the write it guards.
    Directory::requireRow(db, "SARTICLE", "Kod", kod, QStringLiteral("Статья не найдена!"));
    row(article).update(db, kod);
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SARTICLE", "Kod", kod, QStringLiteral("Статья не найдена!"));
    // The row stays in the table with ArticleDelete set to 1.
    SqlQuery::run(db, "update SARTICLE set ArticleDelete = 1 where Kod = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace CashArticles
