#pragma once

#include <QString>

class Database;

namespace DatabaseSetup {

// The file name of the salon's database inside its folder.
QString fileName();

// Creates a new database file with the schema, the parameter row, the cash
// articles and day-mark kinds, and one administrator holding every right.
// Refuses to overwrite an existing file.
void create(const QString &filePath, const QString &adminName, const QString &adminPassword);

// Adds a user holding every right; returns its key.
qint64 addAdministrator(Database &db, const QString &name, const QString &password);

// The rights string that grants everything.
QString allRights();

} // namespace DatabaseSetup
