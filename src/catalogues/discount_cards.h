#pragma once

#include <QString>

class Database;

// The writes of the discount card types (table SKARTA). Clients keep a copy
// of the name and percent, so changing or removing a type leaves them as they are.
namespace DiscountCards {

// percent is stored as a whole number.
qint64 add(Database &db, const QString &KARTANAME, double KARTAPR);
void edit(Database &db, qint64 kod, const QString &KARTANAME, double KARTAPR);
void remove(Database &db, qint64 kod);

} // namespace DiscountCards
