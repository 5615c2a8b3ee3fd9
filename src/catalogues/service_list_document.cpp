#include "catalogues/service_list_document.h"

#include "core/data_module.h"
#include "core/date_time.h"
#include "core/reports/a7rep.h"
#include "core/reports/salon_document.h"

namespace ServiceListDocument {

QString print(const TDM &dm, const QDateTime &dt, DocumentSink *sink)
{
    const Dataset services = dm.open(QStringLiteral("dbService"),
                                     {{"dt", dt.date()}, {"tm", DateTime::timeValue(dt.time())}});
    TA7Rep Rep(sink);
    openSalonDocument(Rep, dm.db(), QStringLiteral("Услуги.xlsx"));
    for (int row = 0; row < services.rowCount(); ++row) {
        // A group has only its name: the figures of a service stay empty.
        const bool group = services.integer(row, u"TTOP") == 1;
        Rep.PasteBand(QStringLiteral("Line"));
        Rep.SetValue(QStringLiteral("#m1#"), services.value(row, u"KOD"));
        Rep.SetValue(QStringLiteral("#m2#"), services.text(row, u"SERVICENAME"));
        Rep.SetValue(QStringLiteral("#m3#"), services.text(row, u"C_SERVICETIME"));
        Rep.SetValue(QStringLiteral("#m4#"), group ? QVariant() : services.value(row, u"SERVICESUMMA"));
        Rep.SetValue(QStringLiteral("#m5#"), group ? QVariant() : services.value(row, u"SERVICEPRICE"));
        Rep.SetValue(QStringLiteral("#m6#"), group ? QVariant() : services.value(row, u"SERVICEPRSALARY"));
        Rep.SetValue(QStringLiteral("#m7#"), services.text(row, u"strAction"));
    }
    return Rep.Show();
}

} // namespace ServiceListDocument
