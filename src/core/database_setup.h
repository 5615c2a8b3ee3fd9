#pragma once

#include <QString>

class Database;

namespace DatabaseSetup {

// The file name of the salon's database inside its folder.
QString fileName();

// Creates a new database file with the schema, the parameter row, the cash
// articles and day-mark kinds, and one administrator holding every right.
// Refuses to overwrite an existing file. The file appears under its name
// only complete: schema and administrator are one transaction, written
// under a temporary name and renamed into place.
void create(const QString &filePath, const QString &adminName, const QString &adminPassword);

// Whether anyone can log in: a salon without users shows an empty login
// and locks everyone out.
bool hasUsers(const Database &db);
// A DomainError that names the command giving the salon its administrator
// back, when there is no user; for a server database a stopped move left
// half-filled, the command that moves the salon again.
void requireUsers(const Database &db);

// Adds a user holding every right; returns its key.
qint64 addAdministrator(Database &db, const QString &name, const QString &password);

// The rights string that grants everything.
QString allRights();

} // namespace DatabaseSetup
