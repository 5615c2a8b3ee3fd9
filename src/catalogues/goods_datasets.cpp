/*
 * Builds the goods datasets. dbMaterial reads the catalogue tree and the stock of each delivery in
 * one SQL query, then fills its remainder and text columns in C++. dbLookupGroupMaterial lists
 * only the groups. goodsDatasets registers both by name, and neither takes parameters.
 */
#include "catalogues/goods_datasets.h"

#include "core/datasets/dataset_query.h"
#include "core/money.h"

namespace {

// A null sum, as the left join leaves for a good with no stocked delivery, shows as 0.
QString countText(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("0") : QString::number(value.toLongLong());
}

// Same rule for prices. Only delivery rows reach this, because goods carry the literal 0 from the
// select.
QString moneyText(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("0") : value.value<Money>().toDisplayString();
}

} // namespace

// Groups and goods come first and delivery rows last, because ttop = 2 sorts false before true.
// Each part is ordered by kod and then by kod_umaterial. A delivery row has kod -2, carries its
// good's key as kod_top and the good's name in mname, and keeps its own key in kod_umaterial. For
// a good, cnt and cntspisanie are the received and written-off totals over its stocked deliveries
// only.
Dataset dbMaterial(const Database &db)
{
    // A delivery (a receipt) holds stock while its quantity exceeds what was
    // written off against it; a delivery fully written off is not listed and
    // does not count towards its good either. The write-offs are summed once,
    // grouped by the delivery they name (only write-offs name one), straight
    // from the (kod_umaterial, materialcount) index.
    Dataset rows = readDataset(
        db,
        "with spent as ("
        "  select kod_umaterial, sum(materialcount) as cnt from UMATERIAL where kod_umaterial > 0 group by kod_umaterial"
        "), stocked as ("
        "  select r.*, s.cnt as spent from UMATERIAL r left join spent s on s.kod_umaterial = r.kod"
        "  where r.spisanie = 0 and r.materialcount - coalesce(s.cnt, 0) > 0"
        ")"
        " select * from ("
        "  select b.KOD as kod, b.KOD_TOP as kod_top, b.TTOP as ttop, b.MATERIALNAME as materialname, g.cnt as cnt,"
        "   '' as artl, '' as matkod, '' as shtr, 0 as matprice, 0 as mprice, g.spent as cntspisanie, ' ' as mname,"
        "   0 as kod_umaterial, null as ostatok, null as prihodstr, null as rashodstr, null as ostatokstr,"
        "   null as matpricestr, null as mpricestr"
        "  from SMATERIAL b"
        "  left join (select kod_smaterial, sum(materialcount) as cnt, sum(spent) as spent from stocked"
        "   group by kod_smaterial) g on g.kod_smaterial = b.KOD"
        "  where b.MATERIALDELETE = 0"
        "  union all"
        "  select -2, d.kod_smaterial, 2,"
        "   'номер накладной:' || case when d.num < 0 then CAST(d.num AS TEXT)"
        "    else ' ' || coalesce(CAST(d.num AS TEXT), '') end,"
        "   d.materialcount, d.MATERIALARTIC, d.materialkod, d.MATERIALSHTR, d.materialprice, d.price, d.spent,"
        "   m.MATERIALNAME, d.kod, null, null, null, null, null, null"
        "  from stocked d left join SMATERIAL m on m.KOD = d.kod_smaterial"
        " ) as q order by ttop = 2, kod, kod_umaterial",
        {},
        {{"kod", ColumnKind::Integer}, {"kod_top", ColumnKind::Integer}, {"ttop", ColumnKind::Integer},
         {"materialname", ColumnKind::Text}, {"cnt", ColumnKind::Integer}, {"artl", ColumnKind::Text},
         {"matkod", ColumnKind::Text}, {"shtr", ColumnKind::Text}, {"matprice", ColumnKind::Money},
         {"mprice", ColumnKind::Money}, {"cntspisanie", ColumnKind::Integer}, {"mname", ColumnKind::Text},
         {"kod_umaterial", ColumnKind::Link}, {"ostatok", ColumnKind::Integer}, {"prihodstr", ColumnKind::Text},
         {"rashodstr", ColumnKind::Text}, {"ostatokstr", ColumnKind::Text}, {"matpricestr", ColumnKind::Text},
         {"mpricestr", ColumnKind::Text}});

    // The computed columns come with the rows (null in the select), so no
    // row's list of values grows after it was read.
    const int left = rows.requireIndex(u"ostatok");
    const int received = rows.requireIndex(u"prihodstr");
    const int spent = rows.requireIndex(u"rashodstr");
    const int leftText = rows.requireIndex(u"ostatokstr");
    const int buyText = rows.requireIndex(u"matpricestr");
    const int sellText = rows.requireIndex(u"mpricestr");
    const int kind = rows.requireIndex(u"ttop");
    const int receivedCount = rows.requireIndex(u"cnt");
    const int writtenOff = rows.requireIndex(u"cntspisanie");
    const int buyPrice = rows.requireIndex(u"matprice");
    const int sellPrice = rows.requireIndex(u"mprice");
    // Every row except a group gets its remainder and counts filled.
    for (int r = 0; r < rows.rowCount(); ++r) {
        const qint64 ttop = rows.integer(r, kind);
        if (ttop == 1)
            continue;   // groups show no quantities
        QVariantList &row = rows.rows[r];
        // The remainder is received minus written off. A delivery of 10 with 3 written off gives
        // 7. A good with stocked deliveries of 10 (3 written off) and 5 has cnt 15 and cntspisanie
        // 3, so its remainder is 12.
        const qint64 remaining = rows.integer(r, receivedCount) - rows.integer(r, writtenOff);
        row[left] = remaining;
        // The count texts follow countText, so a null sum shows as "0".
        row[received] = countText(rows.value(r, receivedCount));
        row[spent] = countText(rows.value(r, writtenOff));
        // The remainder text is built from the number just computed, not read back from the row.
        row[leftText] = QString::number(remaining);
        // Only delivery rows get price texts; on a good they stay null.
        if (ttop == 2) {
            row[buyText] = moneyText(rows.value(r, buyPrice));
            row[sellText] = moneyText(rows.value(r, sellPrice));
        }
    }
    return rows;
}

// Groups only (TTOP 1) that are not deleted, ordered by parent and then by key.
Dataset dbLookupGroupMaterial(const Database &db)
{
    return readDataset(db, "select KOD as kod, KOD_TOP as kod_top, MATERIALNAME as materialname from SMATERIAL"
                           " where MATERIALDELETE = 0 and TTOP = 1 order by KOD_TOP, KOD",
                       {"SMATERIAL"});
}

QList<DatasetDef> goodsDatasets()
{
    return {
        {"dbMaterial", {}, withoutParams(dbMaterial)},
        {"dbLookupGroupMaterial", {}, withoutParams(dbLookupGroupMaterial)},
    };
}
