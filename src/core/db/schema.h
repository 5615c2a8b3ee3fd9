#pragma once

#include <QList>
#include <QString>

class Database;

// What a column holds, and so how it is stored and how a dataset reads it
// back.
enum class ColumnKind {
    Key,        // INTEGER PRIMARY KEY AUTOINCREMENT
    Link,       // key of another table, 0 for none
    Integer,
    Money,      // INTEGER ten-thousandths
    Number,     // REAL (percents at the plain-number scale)
    YesNo,      // INTEGER 0/1, never empty
    Text,
    Date,       // TEXT YYYY-MM-DD
    Moment,     // TEXT YYYY-MM-DD HH:MM:SS
    TimeOfDay,  // INTEGER seconds since midnight
    Duration,   // INTEGER seconds
};

// A percent column keeps its percents at one of three scales: like money
// (Money kind, 12.5 % as 125000), as a plain number (Number kind, 12.5) or
// as a whole percent (Integer kind, 13). Code hands it a Percent and the
// record writer stores it at the column's scale.
enum class PercentScale {
    None,     // not a percent
    Money,
    Number,
    Whole,
};

struct ColumnDef {
    QString name;
    ColumnKind kind;
    int width = 0;           // text: the most characters the program accepts; 0 for any
    QString defaultValue = {};  // SQL literal; empty for the kind's own default
    PercentScale percent = PercentScale::None;
    // The schema version whose migration step adds the column. Step 1 makes
    // only the columns of version 1, so a file created new and a file
    // upgraded step by step end up with the same tables.
    int since = 1;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList indexes;     // columns that joins and balances look rows up by
    // The schema version whose step creates the table: step 1 makes the
    // tables of version 1, a later step its own with createTable().
    int since = 1;
};

namespace Schema {

// The version this build writes and understands.
int currentVersion();

// Every table of the salon's database, as this build creates it.
const QList<TableDef> &tables();
const TableDef *table(const QString &name);          // case-insensitive
const ColumnDef *column(const QString &table, const QString &column);

// Makes a table a later step adds, with its indexes and the columns it has at
// that version (a column added later still comes with its own ALTER step).
void createTable(Database &db, const QString &name);

// Makes the tables of currentVersion() in an empty file, inside the caller's
// transaction when there is one.
void create(Database &db);

// Brings the file up to currentVersion() in one transaction. A file written
// by a newer version, and a file that holds no salon (version 0), are
// refused with a DomainError; nothing is changed then.
void migrate(Database &db);

} // namespace Schema
