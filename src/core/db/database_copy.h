#pragma once

#include <QList>
#include <QString>

class Database;

// Moves a salon between its two homes, a file and a server, in either
// direction: every row of every table with its own key.
namespace DatabaseCopy {

// What one table holds, to compare a copy with what it was made from.
struct TableTotals {
    QString table;
    qint64 rows = 0;
    QStringList moneySums;   // one per money column, in the schema's order, as exact integers

    bool operator==(const TableTotals &) const = default;
};

// Replaces every row of `target` (a salon of the same schema version, for
// example one just created) with the rows of `source`, in one transaction,
// and starts the target's keys after the largest copied.
void copy(const Database &source, Database &target);

// The row count and money sums of every table.
QList<TableTotals> totals(const Database &db);

// The tables whose totals differ between the two, named for a message; empty
// when the copy is whole.
QStringList differences(const Database &source, const Database &target);

} // namespace DatabaseCopy
