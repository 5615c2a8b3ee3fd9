/*
 * Builds the service catalogue sheet. It opens the dataset dbService with the moment dt split into
 * a date and a time of day, and puts its rows in tree order by KOD and KOD_TOP. It then fills the
 * salon template "Услуги.xlsx" with one band per row, chosen by TTOP.
 */
#include "catalogues/service_list_document.h"

#include "core/data_module.h"
#include "core/date_time.h"
#include "core/db/dataset_tree.h"
#include "core/reports/a7rep.h"
#include "core/reports/dataset_bands.h"
#include "core/reports/salon_document.h"

namespace ServiceListDocument {

QString print(const TDM &dm, const QDateTime &dt, DocumentSink *sink)
{
    // dt becomes two parameters: its date as "dt" and its time of day, converted by
    // DateTime::timeValue, as "tm".
    const Dataset services = inTreeOrder(dm.open(QStringLiteral("dbService"),
                                                 {{"dt", dt.date()}, {"tm", DateTime::timeValue(dt.time())}}),
                                         u"KOD", u"KOD_TOP");
    TA7Rep Rep(sink);
    // The template must be open before the bands are pasted into it.
    openSalonDocument(Rep, dm.db(), QStringLiteral("Услуги.xlsx"));
    // A group's band holds only its key and name, in bold.
    pasteDatasetBands(Rep, groupOrLine(services, u"TTOP"), services,
                      {{"#m1#", "KOD"},
                       {"#m2#", "SERVICENAME"},
                       {"#m3#", "C_SERVICETIME"},
                       {"#m4#", "SERVICESUMMA"},
                       {"#m5#", "SERVICEPRICE"},
                       {"#m6#", "SERVICEPRSALARY"},
                       {"#m7#", "strAction"}});
    // The result of Show() is returned to the caller as is.
    return Rep.Show();
}

} // namespace ServiceListDocument
