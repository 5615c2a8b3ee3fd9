#include "catalogues/goods_list_document.h"

#include "core/data_module.h"
#include "core/datasets/dataset_query.h"
#include "core/db/dataset_tree.h"
#include "core/reports/a7rep.h"
#include "core/reports/dataset_bands.h"
#include "core/reports/salon_document.h"

#include <QHash>

namespace GoodsListDocument {

namespace {

// The groups and goods with the codes and prices of each good's latest
// delivery (by date, then by the order of entry): a good's own price
// columns are filled by nothing, its prices live on its deliveries.
Dataset goodsWithLatestDelivery(const Database &db)
{
    return readDataset(
        db,
        "select g.KOD, g.KOD_TOP, g.TTOP, g.MATERIALNAME, d.materialkod as MATERIALKOD, d.MATERIALARTIC,"
        " d.materialprice as MATERIALSUMMA, d.price as MATERIALPRICE"
        " from SMATERIAL g"
        " left join (select kod_smaterial, materialkod, MATERIALARTIC, materialprice, price,"
        "   row_number() over (partition by kod_smaterial order by dt desc, kod desc) as latest"
        "   from UMATERIAL where spisanie = 0) d on d.kod_smaterial = g.KOD and d.latest = 1 and g.TTOP = 0"
        " where g.MATERIALDELETE = 0 order by g.KOD",
        {"SMATERIAL"});
}

} // namespace

QString print(const TDM &dm, DocumentSink *sink)
{
    Dataset goods = goodsWithLatestDelivery(dm.db());
    // The stock of a good is what its deliveries still hold, as the directory shows it.
    const Dataset stock = dm.open(QStringLiteral("dbMaterial"));
    const int stockKind = stock.requireIndex(u"ttop");
    const int stockKey = stock.requireIndex(u"kod");
    const int stockLeft = stock.requireIndex(u"ostatok");
    QHash<qint64, qint64> left;
    for (const QVariantList &row : stock.rows)
        if (row[stockKind].toInt() == 0)
            left.insert(row[stockKey].toLongLong(), row[stockLeft].toLongLong());
    const int key = goods.requireIndex(u"KOD");
    const int kind = goods.requireIndex(u"TTOP");
    const int ostatok = goods.addColumn(QStringLiteral("ostatok"), ColumnKind::Integer);
    for (QVariantList &row : goods.rows)
        if (row[kind].toInt() == 0)
            row[ostatok] = left.value(row[key].toLongLong());

    TA7Rep Rep(sink);
    openSalonDocument(Rep, dm.db(), QStringLiteral("Материалы.xlsx"));
    // A group's band holds only its name, in bold.
    const Dataset list = inTreeOrder(goods, u"KOD", u"KOD_TOP");
    pasteDatasetBands(Rep, groupOrLine(list, u"TTOP"), list,
                      {{"#m1#", "MATERIALNAME"},
                       {"#m2#", "MATERIALKOD"},
                       {"#m3#", "MATERIALARTIC"},
                       {"#m4#", "MATERIALSUMMA"},
                       {"#m5#", "MATERIALPRICE"},
                       {"#m6#", "ostatok"}});
    return Rep.Show();
}

} // namespace GoodsListDocument
