#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class Database;

// The salon's tables as the change log tells them: a snapshot of the rows,
// the log's entries played over it, and the two compared. What the log
// leaves out of a row (a password hash) is left out of the snapshot too.
namespace AuditReplay {

using Row = QHash<QString, QString>;           // column, upper case -> value as text
using Rows = QMap<qint64, Row>;                // key -> row
using Tables = QHash<QString, Rows>;           // table, upper case -> rows

Tables snapshot(const Database &db);
qint64 lastEntry(const Database &db);

struct Played {
    Tables rows;                               // as the entries leave them
    QSet<QString> deleted;                     // "TABLE:key" of rows whose last entry deletes them
    QStringList problems;                      // an entry that does not fit the rows it was played over
    QStringList written;                       // "TABLE action" of each entry, in order
};

// Plays the entries after `after` over `start`. With `known`, the start
// holds every row: an update or delete must find its row holding the
// values the entry says it held, an insert must find no row.
Played play(const Database &db, qint64 after, Tables start, bool known);

// Where `expected` and the database's rows differ. With `whole`, every row
// and column must match; otherwise only what `expected` knows, and a row
// the log never named may stand only in the tables the new salon's first
// step fills.
QStringList differences(const Database &db, const Played &expected, bool whole);

} // namespace AuditReplay
