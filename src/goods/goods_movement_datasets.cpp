#include "goods/goods_movement_datasets.h"

#include "core/datasets/journal_sql.h"
#include "core/db/sql_query.h"

using namespace JournalSql;

namespace {

// The days of a period are whole: a write-off an order stamped at 23:59
// belongs to its day, one at 00:00 of the next day does not. Either end of
// the period may be left open.

// The receipts of a period (every receipt without one) with the pieces
// written off against each and what is left. Only the write-offs of the
// receipts shown are summed, so a month costs the same after ten years.
Dataset dbUMaterial(const Database &db, const DatasetParams &p)
{
    Conditions receipts;
    receipts.within("dt", p.period()).add("spisanie=0");
    SqlQuery query(db,
        "select a.num as num, a.dt as dt, a.kod as kod, a.kod_smaterial as kod_smaterial,"
        " a.materialcount as materialcount, a.materialprice as materialprice, a.price as price,"
        " b.MATERIALNAME as materialname, a.materialkod as materialkod, a.MATERIALARTIC as materialartic,"
        " a.MATERIALSHTR as matrialshtr, a.fio as fio, a.prim as prim, w.cntspisanie as cntspisanie"
        " from UMATERIAL a left join SMATERIAL b on a.kod_smaterial=b.KOD"
        " left join (select kod_umaterial, sum(materialcount) as cntspisanie from UMATERIAL"
        "  where kod_umaterial in (select kod from UMATERIAL" + receipts.where() + ") group by kod_umaterial) w"
        " on w.kod_umaterial=a.kod"
        " where a.kod in (select kod from UMATERIAL" + receipts.where() + ") order by a.num, a.kod");
    receipts.bindTo(query);
    query.exec();
    Dataset rows = Dataset::read(query, {"UMATERIAL", "SMATERIAL"}, {{"cntspisanie", ColumnKind::Integer}});
    const int received = rows.requireIndex(u"materialcount");
    const int writtenOff = rows.requireIndex(u"cntspisanie");
    compute(rows, "ostatok", ColumnKind::Integer, [&](int r) {
        return rows.integer(r, received) - rows.integer(r, writtenOff);
    });
    return rows;
}

// The write-offs of a period (every write-off without one) with the
// receipt each draws on and the good's name.
Dataset dbSMaterial(const Database &db, const DatasetParams &p)
{
    Conditions writeOffs;
    writeOffs.within("a.dt", p.period()).add("a.spisanie=1");
    SqlQuery query(db,
        "select a.materialcount as materialcount, c.MATERIALNAME as MATERIALNAME, b.num as num, a.dt as dt,"
        " a.kod as kod, b.kod_smaterial as kod_smaterial, b.materialprice as materialprice, b.price as price,"
        " b.materialkod as materialkod, b.MATERIALARTIC as MATERIALARTIC, b.MATERIALSHTR as MATERIALSHTR,"
        " a.fio as fio, a.prim as prim, a.kod_umaterial as kod_umaterial, a.kod_zmaterial as kod_zmaterial"
        " from UMATERIAL a left join UMATERIAL b on a.kod_umaterial=b.kod left join SMATERIAL c on b.kod_smaterial=c.KOD"
        + writeOffs.where() + " order by a.dt, a.kod");
    writeOffs.bindTo(query);
    query.exec();
    return Dataset::read(query, {"UMATERIAL", "SMATERIAL"});
}

} // namespace

QList<DatasetDef> goodsMovementDatasets()
{
    return {
        {"dbUMaterial", {}, dbUMaterial, DtStartEnd},
        {"dbSMaterial", {}, dbSMaterial, DtStartEnd},
    };
}
