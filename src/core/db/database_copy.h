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
// example one just created) with the rows of `source`, in one transaction
// (the caller's, when there is one), and starts the target's keys after the
// largest copied.
void copy(const Database &source, Database &target);

// The row count and money sums of every table.
QList<TableTotals> totals(const Database &db);

// Every value that differs between the two, row by row in key order and
// column by column, each named by table, key and column ("SCLIENT kod=5
// CLIENTFIO: «Анна» → «Анн»"), and every row only one of them has; empty
// when the copy is whole. Values are compared in the form the salon reads
// them, whatever each engine stores them as: a date column's empty text
// and NULL are both no date.
QStringList differences(const Database &source, const Database &target);

// A server database holding the salon's tables but not one user: what a
// move stopped halfway by an older program left. No salon in use looks like
// this: a database is made whole with its administrator, and a user is
// only ever marked deleted.
bool leftHalfway(const Database &db);

// Moves the file's salon into an empty server database in one transaction:
// the schema, every row, and the comparison of the two, so that a server
// stopping on the way, or a copy that differs, leaves the server database
// as it was. With `replace`, a database leftHalfway() is emptied in the same
// transaction first; any other non-empty database is refused.
void moveToServer(const Database &source, Database &target, bool replace);

} // namespace DatabaseCopy
