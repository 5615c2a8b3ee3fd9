#pragma once

#include <QDate>
#include <QString>

class Database;

// Copies of the salon's database. Every copy is written under a temporary
// name, opened and checked (integrity, schema version, users) and only then
// renamed into place: a copy under its real name is always a usable salon,
// and a failed copy leaves nothing behind.
namespace Backup {

// A consistent copy of the file as it is (also while the program works on
// it), readable by its owner only. Without overwrite an existing target is
// refused.
void write(const Database &db, const QString &target, bool overwrite = false);

// Opens a copy read-only and refuses it with a DomainError unless it is a
// sound salon of at most this program's schema version: whole, with every
// table and column `check` asks of its version, and with a user.
void verify(const QString &filePath);

// The automatic copies in folder: one a day (the last seven days kept) and
// one a week (the last four weeks). The day's copy is made on the first
// start of the day and replaced on exit (atEnd), so it holds the day's work;
// the week's is made once. Returns the copies written.
QStringList rotate(const Database &db, const QString &folder, const QDate &today, bool atEnd);

// Puts a verified copy in place of the database at databasePath. The
// database it replaces is kept beside it under a name with the moment,
// which is returned (empty when there was none). Refused, with nothing
// changed, when that file is not a salon or another program holds its
// lock (DatabaseLock).
QString restore(const QString &backupPath, const QString &databasePath);

} // namespace Backup
