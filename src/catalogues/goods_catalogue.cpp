/*
 * Writes groups and goods into the SMATERIAL tree, where TTOP 1 marks a group and 0 a good. Add
 * and edit check the name first. Then, inside one transaction, they check the chosen parent with
 * Directory::checkTreeParent before writing. Edit and remove also require the row to exist.
 */
#include "catalogues/goods_catalogue.h"

#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

namespace {

// Shared by addGroup and addGood: ttop chooses the message shown for an empty name and is stored
// on the row. The parent is checked with key 0, since the new row has no key yet.
qint64 add(Database &db, qint64 kod_top, const QString &name, int ttop)
{
    InputCheck("SMATERIAL")
        .required(name, ttop == 1 ? QStringLiteral("Укажите название группы товаров!") : QStringLiteral("Укажите название товара!"))
        .fits("MATERIALNAME", name, "Название")
        .done();
    Transaction transaction(db);
    Directory::checkTreeParent(db, "SMATERIAL", "MATERIALDELETE", 0, kod_top);
    // New rows start not deleted, so they show in the datasets that filter on MATERIALDELETE = 0.
    const qint64 kod = Record<"SMATERIAL">()
                           .set("KOD_TOP", kod_top)
                           .set("TTOP", ttop)
                           .set("MATERIALNAME", name)
                           .set("MATERIALDELETE", false)
                           .insert(db);
    transaction.commit();
    return kod;
}

} // namespace

namespace GoodsCatalogue {

qint64 addGroup(Database &db, qint64 kod_top, const QString &name) { return add(db, kod_top, name, 1); }
qint64 addGood(Database &db, qint64 kod_top, const QString &name) { return add(db, kod_top, name, 0); }

void edit(Database &db, qint64 kod, qint64 kod_top, const QString &name)
{
    InputCheck("SMATERIAL")
        .required(name, QStringLiteral("Укажите название!"))
        .fits("MATERIALNAME", name, "Название")
        .done();
    Transaction transaction(db);
    Directory::requireRow(db, "SMATERIAL", "KOD", kod, QStringLiteral("Товар не найден!"));
    // The row's own key goes along with the new parent, so the move is checked against the row
    // itself.
    Directory::checkTreeParent(db, "SMATERIAL", "MATERIALDELETE", kod, kod_top);
    // Only the parent and the name change. TTOP is left as it is, so a group stays a group and a
    // good stays a good.
    Record<"SMATERIAL">().set("KOD_TOP", kod_top).set("MATERIALNAME", name).update(db, kod);
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SMATERIAL", "KOD", kod, QStringLiteral("Товар не найден!"));
    // Deletes only this row; no other row of SMATERIAL or UMATERIAL is touched here.
    SqlQuery::run(db, "delete from SMATERIAL where KOD = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace GoodsCatalogue
