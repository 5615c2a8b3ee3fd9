/*
 * Validates and writes the discount card types in table SKARTA. Add and edit check the name and
 * percent first, and then write inside a Transaction that is committed only after the insert or
 * update. Edit and remove first require the row to exist, so an unknown key stops the call with
 * its message before anything is written.
 */
#include "catalogues/discount_cards.h"

#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

namespace {

// Runs before the transaction opens, so invalid input never starts a write.
void check(const QString &name, double percent)
{
    InputCheck("SKARTA")
        .required(name, QStringLiteral("Укажите название дисконтной карты!"))
        .fits("KARTANAME", name, "Название")
        .percent(percent, "%")
        .done();
}

// Builds the column values that add and edit share; the percent goes through Percent::fromNumber.
Record<"SKARTA"> row(const QString &name, double percent)
{
    Record<"SKARTA"> row;
    row.set("KARTANAME", name).set("KARTAPR", Percent::fromNumber(percent));
    return row;
}

} // namespace

namespace DiscountCards {

qint64 add(Database &db, const QString &KARTANAME, double KARTAPR)
{
    check(KARTANAME, KARTAPR);
    Transaction transaction(db);
    // insert returns the new row's key, which add hands back after the commit.
    const qint64 kod = row(KARTANAME, KARTAPR).insert(db);
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const QString &KARTANAME, double KARTAPR)
{
    check(KARTANAME, KARTAPR);
    Transaction transaction(db);
    Directory::requireRow(db, "SKARTA", "KOD", kod, QStringLiteral("Дисконтная карта не найдена!"));
    row(KARTANAME, KARTAPR).update(db, kod);
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SKARTA", "KOD", kod, QStringLiteral("Дисконтная карта не найдена!"));
    // A plain delete of the one row.
    SqlQuery::run(db, "delete from SKARTA where KOD = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace DiscountCards
