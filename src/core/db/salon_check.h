#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

class Database;

// What makes a database the salon's, shared by `check`, the copies
// (backup, restore, the automatic ones) and every start: a file is looked
// at read-only and recognised before anything may change it.
namespace SalonCheck {

// PRAGMA application_id of a salon's file ("TVRX"). A file made before the
// mark existed is recognised by its tables and gets it at its next upgrade.
constexpr qint32 ApplicationId = 0x54565258;

// A file marked as the salon's, or an unmarked one with a schema version and
// the salon's parameter and user tables; on a server, a schema version.
bool recognised(const Database &db);

// Whether the file carries its mark (always on a server, which has none).
bool marked(const Database &db);

// Every table of the database with its columns, names in lower case; read
// from the schema alone, so a damaged page of a table does not hide it.
QHash<QString, QSet<QString>> columnsByTable(const Database &db);

// The faults of the salon's structure, each as one line: no salon at all, or
// a table or a column of its schema version missing, or a parameter table
// without its single row. Empty for a sound structure.
QStringList structureProblems(const Database &db);

// The refusal of a file that is no salon; it never advises an upgrade.
QString notASalon(const QString &filePath);

// Opens the file read-only and refuses it with a DomainError unless it is a
// salon; nothing of it is changed either way. Nothing for a server or for a
// path where no file is.
void requireSalonFile(const QString &filePath);

} // namespace SalonCheck
