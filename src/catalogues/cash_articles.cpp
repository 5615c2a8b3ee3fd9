#include "catalogues/cash_articles.h"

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

} // namespace

namespace CashArticles {

qint64 add(Database &db, bool ArticleType, const ArticleData &article)
{
    check(article);
    Transaction transaction(db);
    SqlQuery insert(db, "insert into SARTICLE (ArticleName, ArticleKod, ArticlePrim, ArticleType, ArticleDelete)"
                        " values (:name, :code, :prim, :type, 0)");
    insert.bind("name", article.ArticleName).bind("code", article.ArticleKod).bind("prim", article.ArticlePrim);
    insert.bind("type", ArticleType ? 1 : 0);
    const qint64 kod = insert.insert();
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const ArticleData &article)
{
    check(article);
    Transaction transaction(db);
    Directory::requireRow(db, "SARTICLE", "Kod", kod, QStringLiteral("Статья не найдена!"));
    SqlQuery::run(db, "update SARTICLE set ArticleName = :name, ArticleKod = :code, ArticlePrim = :prim where Kod = :kod",
                  {{"name", article.ArticleName}, {"code", article.ArticleKod}, {"prim", article.ArticlePrim}, {"kod", kod}});
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SARTICLE", "Kod", kod, QStringLiteral("Статья не найдена!"));
    SqlQuery::run(db, "update SARTICLE set ArticleDelete = 1 where Kod = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace CashArticles
