#include "core/safe_file.h"

#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

QString systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Makes a finished rename survive a power cut: the folder's entry is on disk too.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void checkTarget(const QString &path, bool overwrite)
{
    const QFileInfo target(path);
    if (path.isEmpty())
        throw DomainError(QStringLiteral("Не указан файл для записи."));
    if (target.isDir())
        throw DomainError(QStringLiteral("%1 — это папка, а не файл: укажите имя файла.").arg(path));
    if (target.exists() || target.isSymLink()) {
        if (!target.isFile() || target.isSymLink())
            throw DomainError(QStringLiteral("%1 не является обычным файлом: запись в него отменена.").arg(path));
        if (!overwrite)
            throw DomainError(QStringLiteral("Файл %1 уже существует; чтобы заменить его, добавьте --force.").arg(path));
    }
}

void write(const QString &path, const QByteArray &bytes)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    makePrivateFolder(QFileInfo(target).absolutePath());
    QSaveFile file(target);
    // A document holds clients' names and money: for its owner only, set on
    // the temporary file so that the finished one is never open to others.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.commit())
        throw DomainError(QStringLiteral("Не удалось записать файл %1: %2").arg(target, file.errorString()));
    syncFolder(QFileInfo(target).absolutePath());
}

QString temporaryBeside(const QString &target)
{
    const QFileInfo info(target);
    QTemporaryFile file(info.absoluteFilePath() + QStringLiteral(".XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open())
        throw DomainError(QStringLiteral("Не удалось создать файл в папке %1: %2")
                              .arg(QDir::toNativeSeparators(info.absolutePath()), file.errorString()));
    return file.fileName();
}

void publish(const QString &temporary, const QString &target, bool overwrite)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(QFileInfo(target).absoluteFilePath());
    int result = 0;
    if (overwrite)
        result = std::rename(from.constData(), to.constData());
    else {
        result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        // A file system without it: a hard link is refused just the same when the name is taken.
        if (result != 0 && (errno == EINVAL || errno == ENOSYS) && (result = ::link(from.constData(), to.constData())) == 0)
            ::unlink(from.constData());
    }
    if (result != 0) {
        const int code = errno;
        if (code == EEXIST)
            throw DomainError(QStringLiteral("Файл %1 уже существует.").arg(target));
        throw DomainError(QStringLiteral("Не удалось записать файл %1: %2").arg(target, systemText(code)));
    }
    syncFolder(QFileInfo(target).absolutePath());
}

void discard(const QString &temporary)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(temporary + QLatin1String(suffix));
}

void restrictToOwner(const QString &filePath)
{
    QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool makePrivateFolder(const QString &folderPath)
{
    const QString path = QDir::cleanPath(QFileInfo(folderPath).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return true;
    // Every level made here is private, not only the last: ~/.local/share
    // made on the way to the salon's folder would otherwise be left open.
    QStringList missing;
    for (QString at = path; !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString up = QFileInfo(at).absolutePath();
        if (up == at)
            break;
        at = up;
    }
    for (const QString &level : std::as_const(missing)) {
        if (::mkdir(QFile::encodeName(level).constData(), 0700) != 0) {
            if (errno == EEXIST && QFileInfo(level).isDir())
                continue;   // made meanwhile by someone else: theirs to keep as it is
            return false;
        }
        // A umask may have taken bits from the owner too.
        QFile::setPermissions(level, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return QFileInfo(path).isDir();
}

void makePrivateFile(const QString &filePath)
{
    makePrivateFolder(QFileInfo(filePath).absolutePath());
    const int fd = ::open(QFile::encodeName(filePath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

} // namespace SafeFile
