#include "catalogues/goods_list_document.h"

#include "core/data_module.h"
#include "core/datasets/dataset_query.h"
#include "core/reports/a7rep.h"
#include "core/reports/salon_document.h"

#include <QHash>

namespace GoodsListDocument {

QString print(const TDM &dm, DocumentSink *sink)
{
    const Dataset goods = readDataset(dm.db(), "select * from SMATERIAL where TTOP = 0 and MATERIALDELETE = 0 order by KOD",
                                      {"SMATERIAL"});
    // The stock of a good is what its deliveries still hold, as the directory shows it.
    const Dataset stock = dm.open(QStringLiteral("dbMaterial"));
    QHash<qint64, qint64> left;
    for (int row = 0; row < stock.rowCount(); ++row)
        if (stock.integer(row, u"ttop") == 0)
            left.insert(stock.integer(row, u"kod"), stock.integer(row, u"ostatok"));

    TA7Rep Rep(sink);
    openSalonDocument(Rep, dm.db(), QStringLiteral("Материалы.xlsx"));
    for (int row = 0; row < goods.rowCount(); ++row) {
        Rep.PasteBand(QStringLiteral("Line"));
        Rep.SetValue(QStringLiteral("#m1#"), goods.text(row, u"MATERIALNAME"));
        Rep.SetValue(QStringLiteral("#m2#"), goods.text(row, u"MATERIALKOD"));
        Rep.SetValue(QStringLiteral("#m3#"), goods.text(row, u"MATERIALARTIC"));
        Rep.SetValue(QStringLiteral("#m4#"), goods.value(row, u"MATERIALSUMMA"));
        Rep.SetValue(QStringLiteral("#m5#"), goods.value(row, u"MATERIALPRICE"));
        Rep.SetValue(QStringLiteral("#m6#"), left.value(goods.integer(row, u"KOD")));
    }
    return Rep.Show();
}

} // namespace GoodsListDocument
