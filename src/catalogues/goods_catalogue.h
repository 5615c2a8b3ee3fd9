#pragma once

#include <QString>

class Database;

// The writes of the goods catalogue (table SMATERIAL, a tree of groups and
// goods). Prices, codes and stock belong to the deliveries, not to the good.
namespace GoodsCatalogue {

qint64 addGroup(Database &db, qint64 kod_top, const QString &name);
qint64 addGood(Database &db, qint64 kod_top, const QString &name);
// Renames or moves a group or a good (a group takes its subtree along).
void edit(Database &db, qint64 kod, qint64 kod_top, const QString &name);
// Removes the row for good; the children of a group keep their parent and the
// movements of a good stay.
void remove(Database &db, qint64 kod);

} // namespace GoodsCatalogue
