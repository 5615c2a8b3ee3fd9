#include "goods/goods_movement_datasets.h"

#include "core/datasets/journal_sql.h"
#include "core/db/sql_query.h"

#include <QHash>

using namespace JournalSql;

namespace {

// The days of a period are whole: a write-off an order stamped at 23:59
// belongs to its day, one at 00:00 of the next day does not. Either end of
// the period may be left open.

// The receipts of a period (every receipt without one) with the pieces
// written off against each and what is left. The write-offs are summed in
// one pass grouped by the receipt they draw on, from the (kod_umaterial,
// materialcount) index, and only those of the receipts shown: a month costs
// the same after ten years. The sums are joined to their receipts here: a
// join in SQL made SQLite store the sums and index them again, which cost
// more than the two readings together.
Dataset dbUMaterial(const Database &db, const DatasetParams &p)
{
    const Period period = p.period();
    const bool whole = !period.first.isValid() && !period.last.isValid();
    Conditions receipts;
    receipts.within("dt", period).add("spisanie=0");
    SqlQuery query(db,
        "select a.num as num, a.dt as dt, a.kod as kod, a.kod_smaterial as kod_smaterial,"
        " a.materialcount as materialcount, a.materialprice as materialprice, a.price as price,"
        " b.MATERIALNAME as materialname, a.materialkod as materialkod, a.MATERIALARTIC as materialartic,"
        " a.MATERIALSHTR as matrialshtr, a.fio as fio, a.prim as prim, null as cntspisanie, null as ostatok"
        " from UMATERIAL a left join SMATERIAL b on a.kod_smaterial=b.KOD"
        + receipts.where() + " order by a.num, a.kod");
    receipts.bindTo(query);
    query.exec();
    Dataset rows = Dataset::read(query, {"UMATERIAL", "SMATERIAL"},
                                 {{"cntspisanie", ColumnKind::Integer}, {"ostatok", ColumnKind::Integer}});

    SqlQuery spent(db, "select kod_umaterial, sum(materialcount) as cnt from UMATERIAL"
                           + (whole ? QStringLiteral(" where kod_umaterial>0")
                                    : " where kod_umaterial in (select kod from UMATERIAL" + receipts.where() + ")")
                           + " group by kod_umaterial");
    if (!whole)
        receipts.bindTo(spent);
    spent.exec();
    QHash<qint64, QVariant> spentOn;
    while (spent.next())
        spentOn.insert(spent.value("kod_umaterial").toLongLong(), spent.value("cnt").toLongLong());

    const int key = rows.requireIndex(u"kod");
    const int received = rows.requireIndex(u"materialcount");
    const int writtenOff = rows.requireIndex(u"cntspisanie");
    const int left = rows.requireIndex(u"ostatok");
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList &row = rows.rows[r];
        row[writtenOff] = spentOn.value(rows.integer(r, key));
        row[left] = rows.integer(r, received) - rows.integer(r, writtenOff);
    }
    return rows;
}

// The write-offs of a period (every write-off without one) with the
// receipt each draws on and the good's name. A salon has few receipts
// against many write-offs: the receipts drawn on are read once, then each
// write-off shares its receipt's values, instead of SQLite looking the
// receipt and its good up again for every write-off.
Dataset dbSMaterial(const Database &db, const DatasetParams &p)
{
    Conditions writeOffs;
    writeOffs.within("a.dt", p.period()).add("a.spisanie=1");
    SqlQuery query(db,
        "select a.materialcount as materialcount, null as MATERIALNAME, null as num, a.dt as dt,"
        " a.kod as kod, null as kod_smaterial, null as materialprice, null as price,"
        " null as materialkod, null as MATERIALARTIC, null as MATERIALSHTR,"
        " a.fio as fio, a.prim as prim, a.kod_umaterial as kod_umaterial, a.kod_zmaterial as kod_zmaterial"
        " from UMATERIAL a" + writeOffs.where() + " order by a.dt, a.kod");
    writeOffs.bindTo(query);
    query.exec();
    Dataset rows = Dataset::read(query, {"UMATERIAL", "SMATERIAL"});

    // Every receipt when the whole history is listed, else those the
    // period's write-offs draw on; a write-off naming any other row finds
    // it by its key below.
    const QString batchColumns =
        "select b.kod as kod, c.MATERIALNAME as MATERIALNAME, b.num as num, b.kod_smaterial as kod_smaterial,"
        " b.materialprice as materialprice, b.price as price, b.materialkod as materialkod,"
        " b.MATERIALARTIC as MATERIALARTIC, b.MATERIALSHTR as MATERIALSHTR"
        " from UMATERIAL b left join SMATERIAL c on b.kod_smaterial=c.KOD";
    const bool whole = !p.period().first.isValid() && !p.period().last.isValid();
    SqlQuery batches(db, batchColumns
                             + (whole ? QStringLiteral(" where b.spisanie=0")
                                      : " where b.kod in (select a.kod_umaterial from UMATERIAL a" + writeOffs.where() + ")"));
    if (!whole)
        writeOffs.bindTo(batches);
    batches.exec();
    Dataset drawnOn = Dataset::read(batches, {"UMATERIAL", "SMATERIAL"});
    QHash<qint64, int> batchRow;
    batchRow.reserve(drawnOn.rowCount());
    const int batchKey = drawnOn.requireIndex(u"kod");
    for (int r = 0; r < drawnOn.rowCount(); ++r)
        batchRow.insert(drawnOn.integer(r, batchKey), r);

    static const QStringList shared = {"MATERIALNAME", "num", "kod_smaterial", "materialprice", "price",
                                       "materialkod", "MATERIALARTIC", "MATERIALSHTR"};
    QList<std::pair<int, int>> fill;   // (column of the write-offs, of the receipts)
    for (const QString &column : shared)
        fill.append({rows.requireIndex(column), drawnOn.requireIndex(column)});
    const int link = rows.requireIndex(u"kod_umaterial");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant &key = rows.value(r, link);
        if (key.isNull())
            continue;
        const qint64 kod = key.value<qint64>();
        int from = batchRow.value(kod, -1);
        if (from < 0) {
            SqlQuery one(db, batchColumns + " where b.kod=:kod");
            one.bind("kod", kod).exec();
            const Dataset found = Dataset::read(one, {"UMATERIAL", "SMATERIAL"});
            if (found.rowCount() == 0)
                continue;
            from = drawnOn.rowCount();
            drawnOn.rows.append(found.rows.first());
            batchRow.insert(kod, from);
        }
        QVariantList &row = rows.rows[r];
        for (const auto &[to, source] : fill)
            row[to] = drawnOn.rows.at(from).at(source);
    }
    return rows;
}

} // namespace

QList<DatasetDef> goodsMovementDatasets()
{
    return {
        {"dbUMaterial", {}, dbUMaterial, DtStartEnd},
        {"dbSMaterial", {}, dbSMaterial, DtStartEnd},
    };
}
