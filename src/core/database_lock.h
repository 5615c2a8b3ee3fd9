#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The mark that a program works on a salon's file: `Tavrenix.db.lock`
// beside it, held from the start to the end of the desktop program and of
// a command that changes or replaces the file. A command that would put
// another file in its place (restore) takes it too, so it never pulls the
// database from under a program that writes to it. The lock of a program
// that died (killed, power cut) is taken over: the operating system lets
// go of it with the process. A salon on a server has no file and no lock.
class DatabaseLock
{
public:
    // Takes the lock, or throws a DomainError saying the database is in use
    // and by which computer and process. Where no lock can be made (a
    // folder the user may not write to) the file goes without one.
    explicit DatabaseLock(const QString &databasePath);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    // Whether this program holds the lock (false on a server or in a
    // folder where it could not be made).
    bool held() const;

    static QString lockPath(const QString &databasePath);

private:
    std::unique_ptr<QLockFile> m_lock;
};
