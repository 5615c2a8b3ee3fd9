#include "staff/employee_list_document.h"

#include "core/data_module.h"
#include "core/reports/a7rep.h"
#include "core/reports/salon_document.h"

namespace EmployeeListDocument {

QString print(const TDM &dm, DocumentSink *sink)
{
    const Dataset employees = dm.open(QStringLiteral("dbWork"));
    TA7Rep Rep(sink);
    openSalonDocument(Rep, dm.db(), QStringLiteral("Сведения об сотрудниках.xlsx"));
    for (int row = 0; row < employees.rowCount(); ++row) {
        Rep.PasteBand(QStringLiteral("Line"));
        Rep.SetValue(QStringLiteral("#m1#"), employees.value(row, u"tabnomerint"));
        Rep.SetValue(QStringLiteral("#m2#"), employees.text(row, u"WORKNAME"));
        Rep.SetValue(QStringLiteral("#m3#"), employees.text(row, u"JOB"));
        Rep.SetValue(QStringLiteral("#m4#"), employees.text(row, u"ADRESS"));
        Rep.SetValue(QStringLiteral("#m5#"), employees.text(row, u"TEL"));
        Rep.SetValue(QStringLiteral("#m6#"), employees.value(row, u"MDAY"));
        Rep.SetValue(QStringLiteral("#m7#"), employees.value(row, u"DATAIN"));
        // As in the list: a dismissal date only for someone dismissed.
        Rep.SetValue(QStringLiteral("#m8#"), employees.yesNo(row, u"OUTB") ? employees.value(row, u"DATAOUT") : QVariant());
    }
    return Rep.Show();
}

} // namespace EmployeeListDocument
