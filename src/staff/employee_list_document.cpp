/*
 * Prints the employee list from the dbWork dataset. The template is opened through
 * openSalonDocument, then pasteDatasetBands pastes one "Line" band per employee row, filling each
 * marker from the column it is mapped to. The dismissal date passes through a filter that reads
 * the row's OUTB flag.
 */
#include "staff/employee_list_document.h"

#include "core/data_module.h"
#include "core/reports/a7rep.h"
#include "core/reports/dataset_bands.h"
#include "core/reports/salon_document.h"

namespace EmployeeListDocument {

QString print(const TDM &dm, DocumentSink *sink)
{
    const Dataset employees = dm.open(QStringLiteral("dbWork"));
    // The OUTB position is looked up once, before any band is pasted, so the DATAOUT filter can
    // read the flag from each raw row by index.
    const int dismissed = employees.requireIndex(u"OUTB");
    TA7Rep Rep(sink);
    openSalonDocument(Rep, dm.db(), QStringLiteral("Сведения об сотрудниках.xlsx"));
    pasteDatasetBands(Rep, QStringLiteral("Line"), employees,
                      {{"#m1#", "tabnomerint"},
                       {"#m2#", "WORKNAME"},
                       {"#m3#", "JOB"},
                       {"#m4#", "ADRESS"},
                       {"#m5#", "TEL"},
                       {"#m6#", "MDAY"},
                       {"#m7#", "DATAIN"},
                       // As in the list: a dismissal date only for someone dismissed.
                       {"#m8#", "DATAOUT", [dismissed](const QVariant &value, const QVariantList &row) {
                            // A row whose OUTB is false prints an empty cell, even when DATAOUT
                            // holds a date.
                            return row[dismissed].toBool() ? value : QVariant();
                        }}});
    return Rep.Show();
}

} // namespace EmployeeListDocument
