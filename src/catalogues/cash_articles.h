#pragma once

#include <QString>

class Database;

// What the article dialog saves.
struct ArticleData {
    QString ArticleKod;
    QString ArticleName;
    QString ArticlePrim;
};

// The writes of the cash desk articles (table SARTICLE).
namespace CashArticles {

// ArticleType: true income ("Приход"), false expense ("Расход"); it never changes later.
qint64 add(Database &db, bool ArticleType, const ArticleData &article);
void edit(Database &db, qint64 kod, const ArticleData &article);
// Only marks the article deleted: the cash rows keep naming it.
void remove(Database &db, qint64 kod);

} // namespace CashArticles
