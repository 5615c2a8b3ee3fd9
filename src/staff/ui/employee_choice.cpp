/*
 * Fills a combo box from dbLookupWork1, replacing its items: each employee's name is shown, with
 * the ID as the item's data.
 */
#include "staff/ui/employee_choice.h"

#include "core/data_module.h"

#include <QComboBox>

void fillEmployees(const TDM &dm, QComboBox &box)
{
    const Dataset employees = dm.open(QStringLiteral("dbLookupWork1"));
    const int id = employees.requireIndex(u"ID");
    const int name = employees.requireIndex(u"WORKNAME");
    box.clear();
    for (int r = 0; r < employees.rowCount(); ++r)
        box.addItem(employees.text(r, name), employees.integer(r, id));
}
