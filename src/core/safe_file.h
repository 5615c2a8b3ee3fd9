#pragma once

#include <QByteArray>
#include <QString>

// Files the program writes whole: a database, a backup, a document. Each is
// made under a temporary name in the folder of its target and renamed into
// place only when complete, so a crash or a full disk never leaves half a
// file under the real name.
namespace SafeFile {

// Refuses a target that is a folder or anything else but a regular file,
// and an existing file unless overwrite is given; the DomainError says
// which. Every writer of a named output file (the command line's --out)
// asks this first.
void checkTarget(const QString &path, bool overwrite);

// Writes bytes to path through a temporary file beside it, for its owner
// only (0600; a folder made for it 0700). Replaces an existing file;
// checkTarget decides beforehand whether that is wanted.
void write(const QString &path, const QByteArray &bytes);

// An empty file under a fresh name beside target, readable by its owner
// only, for a writer that needs a path (SQLite). The caller renames it
// with publish() or removes it with discard().
QString temporaryBeside(const QString &target);

// Renames a finished temporary file to target. Without overwrite an
// existing target is never replaced, not even one that appears while the
// temporary was being written: the DomainError then says the file exists.
void publish(const QString &temporary, const QString &target, bool overwrite);

// Removes a temporary database file together with SQLite's files beside it.
void discard(const QString &temporary);

// Files that hold the salon's clients and money are for its owner's eyes:
// a file gets 0600, a folder 0700 — each level of it that is made here,
// a level that was already there stays as it is.
void restrictToOwner(const QString &filePath);
bool makePrivateFolder(const QString &folderPath);
// An empty file of mode 0600 (in a private folder) when there is none yet,
// for a writer that keeps the mode of the file it replaces (QSettings).
void makePrivateFile(const QString &filePath);

} // namespace SafeFile
