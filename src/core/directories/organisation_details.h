#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class Database;

// The salon's own details (the one row of SMAIN) printed on cash orders and
// journals, by column name.
namespace OrganisationDetails {

using Values = QHash<QString, QString>;

// The text columns of SMAIN, in the table's order.
QStringList columns();
// Empty values when the row has not been written yet.
Values read(const Database &db);
// The name the salon signs its papers with (cash orders and their register):
// the full name, the short one when no full name is given.
QString fullName(const Values &values);
// Writes the row: the first save creates it with KOD 1, later saves change
// it. A value longer than its column is refused with a message naming it;
// columns missing from `values` are stored empty.
void save(Database &db, const Values &values);

} // namespace OrganisationDetails
