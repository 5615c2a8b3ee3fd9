/*
 * Writes the list of subscription types into the template "Абонементы.xlsx". It opens dbAbonement,
 * keeps only the rows that stand for a type, and pastes one "Line" band per row with its name,
 * count, cost and price.
 */
#include "catalogues/subscription_list_document.h"

#include "core/data_module.h"
#include "core/reports/a7rep.h"
#include "core/reports/dataset_bands.h"
#include "core/reports/salon_document.h"

namespace SubscriptionListDocument {

QString print(const TDM &dm, DocumentSink *sink)
{
    Dataset types = dm.open(QStringLiteral("dbAbonement"));
    // The rows of the services (fm -1) stay out: a type is one line.
    const int fm = types.requireIndex(u"fm");
    // A row is dropped only when fm reads as -1; every other value stays as a type line.
    types.rows.removeIf([fm](const QVariantList &row) { return row.at(fm).toLongLong() == -1; });
    TA7Rep Rep(sink);
    openSalonDocument(Rep, dm.db(), QStringLiteral("Абонементы.xlsx"));
    pasteDatasetBands(Rep, QStringLiteral("Line"), types,
                      {{"#m1#", "aservicename"}, {"#m2#", "aservicecount"}, {"#m3#", "sebprice"}, {"#m4#", "price"}});
    return Rep.Show();
}

} // namespace SubscriptionListDocument
