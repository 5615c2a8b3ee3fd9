/*
 * Holds a QLockFile beside a local salon file for as long as the object lives; the lock goes when
 * the unique_ptr is destroyed. A server address gets no lock.
 */
#include "core/database_lock.h"

#include "core/db/server_address.h"
#include "core/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

QString DatabaseLock::lockPath(const QString &databasePath)
{
    // Made absolute, so a relative and an absolute path to one file name the same lock.
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".lock");
}

DatabaseLock::DatabaseLock(const QString &databasePath)
{
    if (ServerAddress::isServer(databasePath))
        return;
    auto lock = std::make_unique<QLockFile>(lockPath(databasePath));
    // A program keeps the salon open all day: its lock never goes stale by
    // age, only when its process is gone.
    lock->setStaleLockTime(0);
    // A timeout of 0 returns at once instead of waiting for the other holder to let go.
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return;
    }
    // Any failure other than another holder leaves m_lock empty: the program goes on without a
    // lock and held() is false.
    if (lock->error() != QLockFile::LockFailedError)
        return;
    qint64 pid = 0;
    QString host;
    QString application;
    const QString shown = QDir::toNativeSeparators(QFileInfo(databasePath).absoluteFilePath());
    // When the holder's process, computer and program cannot be read from the lock file, the
    // message names no holder.
    if (lock->getLockInfo(&pid, &host, &application))
        throw DomainError(QStringLiteral("База данных %1 используется другой программой (%2, компьютер %3, процесс %4); "
                                         "закройте её и повторите")
                              .arg(shown, application.isEmpty() ? QStringLiteral("?") : application, host)
                              .arg(pid));
    throw DomainError(QStringLiteral("База данных %1 используется другой программой; закройте её и повторите").arg(shown));
}

DatabaseLock::~DatabaseLock() = default;

bool DatabaseLock::held() const
{
    return m_lock != nullptr;
}
