#include "catalogues/discount_cards.h"

#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

namespace {

void check(const QString &name, double percent)
{
    InputCheck("SKARTA")
        .required(name, QStringLiteral("Укажите название дисконтной карты!"))
        .fits("KARTANAME", name, "Название")
        .percent(percent, "%")
        .done();
}

} // namespace

namespace DiscountCards {

qint64 add(Database &db, const QString &KARTANAME, double KARTAPR)
{
    check(KARTANAME, KARTAPR);
    Transaction transaction(db);
    SqlQuery insert(db, "insert into SKARTA (KARTANAME, KARTAPR) values (:name, :percent)");
    insert.bind("name", KARTANAME).bind("percent", Directory::wholePercent(KARTAPR));
    const qint64 kod = insert.insert();
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const QString &KARTANAME, double KARTAPR)
{
    check(KARTANAME, KARTAPR);
    Transaction transaction(db);
    Directory::requireRow(db, "SKARTA", "KOD", kod, QStringLiteral("Дисконтная карта не найдена!"));
    SqlQuery::run(db, "update SKARTA set KARTANAME = :name, KARTAPR = :percent where KOD = :kod",
                  {{"name", KARTANAME}, {"percent", Directory::wholePercent(KARTAPR)}, {"kod", kod}});
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SKARTA", "KOD", kod, QStringLiteral("Дисконтная карта не найдена!"));
    SqlQuery::run(db, "delete from SKARTA where KOD = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace DiscountCards
