#include "goods/goods_movement_datasets.h"

#include "core/datasets/journal_sql.h"
#include "core/db/sql_query.h"

using namespace JournalSql;

namespace {

// Every receipt with the pieces written off against it and what is left.
Dataset dbUMaterial(const Database &db, const DatasetParams &)
{
    SqlQuery query(db,
        "select a.num as num, a.dt as dt, a.kod as kod, a.kod_smaterial as kod_smaterial,"
        " a.materialcount as materialcount, a.materialprice as materialprice, a.price as price,"
        " b.MATERIALNAME as materialname, a.materialkod as materialkod, a.MATERIALARTIC as materialartic,"
        " a.MATERIALSHTR as matrialshtr, a.fio as fio, a.prim as prim, w.cntspisanie as cntspisanie"
        " from UMATERIAL a left join SMATERIAL b on a.kod_smaterial=b.KOD"
        " left join (select kod_umaterial, sum(materialcount) as cntspisanie from UMATERIAL"
        "  where kod_umaterial>0 group by kod_umaterial) w on w.kod_umaterial=a.kod"
        " where a.spisanie=0 order by a.num, a.kod");
    query.exec();
    Dataset rows = Dataset::read(query, {"UMATERIAL", "SMATERIAL"}, {{"cntspisanie", ColumnKind::Integer}});
    const int received = rows.requireIndex(u"materialcount");
    const int writtenOff = rows.requireIndex(u"cntspisanie");
    compute(rows, "ostatok", ColumnKind::Integer, [&](int r) {
        return rows.integer(r, received) - rows.integer(r, writtenOff);
    });
    return rows;
}

// Every write-off with the receipt it draws on and the good's name.
Dataset dbSMaterial(const Database &db, const DatasetParams &)
{
    SqlQuery query(db,
        "select a.materialcount as materialcount, c.MATERIALNAME as MATERIALNAME, b.num as num, a.dt as dt,"
        " a.kod as kod, b.kod_smaterial as kod_smaterial, b.materialprice as materialprice, b.price as price,"
        " b.materialkod as materialkod, b.MATERIALARTIC as MATERIALARTIC, b.MATERIALSHTR as MATERIALSHTR,"
        " a.fio as fio, a.prim as prim, a.kod_umaterial as kod_umaterial, a.kod_zmaterial as kod_zmaterial"
        " from UMATERIAL a left join UMATERIAL b on a.kod_umaterial=b.kod left join SMATERIAL c on b.kod_smaterial=c.KOD"
        " where a.spisanie=1 order by a.kod");
    query.exec();
    return Dataset::read(query, {"UMATERIAL", "SMATERIAL"});
}

} // namespace

QList<DatasetDef> goodsMovementDatasets()
{
    return {
        {"dbUMaterial", {}, dbUMaterial},
        {"dbSMaterial", {}, dbSMaterial},
    };
}
