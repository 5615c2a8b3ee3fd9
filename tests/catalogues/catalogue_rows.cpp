/*
 * Writes goods movement rows into UMATERIAL for tests. A row with spisanie 0 is a delivery, whose
 * waybill number also sets its code and article. A row with spisanie 1 is a write-off, tied to a
 * delivery through kod_umaterial.
 */
#include "catalogue_rows.h"

#include "core/db/sql_query.h"

namespace CatalogueRows {

qint64 receipt(Database &db, qint64 good, qint64 count, qint64 num, Money buy, Money sell)
{
    SqlQuery insert(db, "insert into UMATERIAL (spisanie, num, dt, kod_smaterial, materialcount, materialprice, price,"
                        " materialkod, MATERIALARTIC) values (0, :num, '2026-03-02', :good, :count, :buy, :sell, :kod, :artic)");
    insert.bind("num", num).bind("good", good).bind("count", count).bind("buy", buy).bind("sell", sell);
    // Both codes come from the waybill number: num 7 gives the article "А-7", which the catalogue
    // test reads back as artl.
    insert.bind("kod", QStringLiteral("ВК-%1").arg(num)).bind("artic", QStringLiteral("А-%1").arg(num));
    return insert.insert();
}

void writeOff(Database &db, qint64 delivery, qint64 good, qint64 count)
{
    SqlQuery::run(db, "insert into UMATERIAL (spisanie, dt, kod_smaterial, materialcount, kod_umaterial)"
                      " values (1, '2026-03-03', :good, :count, :delivery)",
                  {{"good", good}, {"count", count}, {"delivery", delivery}});
}

} // namespace CatalogueRows
