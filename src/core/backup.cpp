#include "core/backup.h"

#include "core/database_lock.h"
#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/database_copy.h"
#include "core/db/engine.h"
#include "core/db/salon_check.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/safe_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Backup {

namespace {

void copyInto(const Database &db, const QString &temporary)
{
    // A server's salon is copied into a file any workstation can restore
    // or open.
    if (Engine::onServer(db)) {
        Database file(temporary);
        Schema::create(file);
        DatabaseCopy::copy(db, file);
        return;
    }
    // The copy is written from one read transaction, so it is consistent
    // even while another copy of the program writes.
    SqlQuery::run(db, "VACUUM INTO :target", {{"target", temporary}});
}

// Checks a finished copy; the files SQLite may leave beside it while
// reading go, so only the copy itself is renamed into place.
void verifyCopy(const QString &temporary)
{
    verify(temporary);
    for (const char *suffix : {"-wal", "-shm"})
        QFile::remove(temporary + QLatin1String(suffix));
}

bool sameBytes(const QString &a, const QString &b)
{
    QFile first(a), second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd())
        if (first.read(1 << 20) != second.read(1 << 20))
            return false;
    return true;
}

// The week's copy made together with the day's is the day's checked copy
// duplicated byte for byte and read back: as sound as the copy it repeats,
// without reading and checking the whole salon a second time.
void duplicate(const QString &checked, const QString &target)
{
    SafeFile::checkTarget(target, false);
    const QString temporary = SafeFile::temporaryBeside(target);
    try {
        QFile from(checked), to(temporary);
        bool copied = from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly | QIODevice::Truncate);
        while (copied && !from.atEnd()) {
            const QByteArray chunk = from.read(1 << 20);
            copied = to.write(chunk) == chunk.size();
        }
        copied = copied && to.flush();
        to.close();
        if (!copied || !sameBytes(checked, temporary))
            throw DomainError(QStringLiteral("Не удалось записать копию %1.").arg(target));
        SafeFile::publish(temporary, target, false);
    } catch (...) {
        SafeFile::discard(temporary);
        throw;
    }
}

// Keeps the newest `keep` files of the folder whose names start with prefix.
void prune(const QString &folder, const QString &prefix, int keep)
{
    QDir dir(folder);
    const QStringList names = dir.entryList({prefix + QStringLiteral("*.db")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (qsizetype i = keep; i < names.size(); ++i)
        QFile::remove(dir.filePath(names[i]));
}

// A copy's temporary file (SafeFile::temporaryBeside of a day's or a
// week's copy) and what SQLite keeps beside it.
const QRegularExpression &leftoverName()
{
    static const QRegularExpression name(QStringLiteral(
        R"(^(day-\d{4}-\d{2}-\d{2}|week-\d{4}-W\d{2})\.db\.[A-Za-z0-9]{6}\.tmp(-wal|-shm|-journal)?$)"));
    return name;
}

// A start killed while copying leaves its half-written copy (as big as the
// salon) under a temporary name; the next copy run takes it away. A copy
// being written changes its file all the time, and the folder may be shared
// with another salon's program: only a file untouched for a good while is
// surely abandoned.
void removeLeftovers(const QString &folder)
{
    constexpr qint64 abandonedAfterSecs = 15 * 60;
    const QDateTime now = QDateTime::currentDateTime();
    QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.tmp*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files)
        if (leftoverName().match(file.fileName()).hasMatch()
            && file.lastModified().secsTo(now) > abandonedAfterSecs)
            QFile::remove(file.absoluteFilePath());
}

} // namespace

void verify(const QString &filePath)
{
    if (!QFileInfo(filePath).isFile() || QFileInfo(filePath).size() == 0)
        throw DomainError(QStringLiteral("Файл %1 не является копией базы данных салона.").arg(filePath));
    QString problem;
    try {
        Database copy(filePath, Database::Access::Read);
        const QString integrity = SqlQuery::scalar(copy, "PRAGMA integrity_check").toString();
        const int version = SqlQuery::scalar(copy, "PRAGMA user_version").toInt();
        // What `check` finds wrong with the structure makes the copy unusable too.
        const QStringList structure = integrity == QLatin1String("ok") ? SalonCheck::structureProblems(copy) : QStringList();
        if (integrity != QLatin1String("ok"))
            problem = QStringLiteral("файл повреждён (%1)").arg(integrity);
        else if (!structure.isEmpty())
            problem = structure.join(QStringLiteral("; "));
        else if (version < 1 || version > Schema::currentVersion())
            problem = QStringLiteral("версия схемы %1, а эта программа знает версии 1–%2").arg(version).arg(Schema::currentVersion());
        else if (!DatabaseSetup::hasUsers(copy))
            problem = QStringLiteral("в ней нет ни одного пользователя");
    } catch (const DomainError &e) {
        problem = e.message();
    }
    if (!problem.isEmpty())
        throw DomainError(QStringLiteral("Копия базы данных %1 непригодна: %2.").arg(filePath, problem));
}

void write(const Database &db, const QString &target, bool overwrite)
{
    SafeFile::checkTarget(target, overwrite);
    if (!SafeFile::makePrivateFolder(QFileInfo(target).absolutePath()))
        throw DomainError(QStringLiteral("Не удалось создать папку %1.").arg(QFileInfo(target).absolutePath()));
    const QString temporary = SafeFile::temporaryBeside(target);
    try {
        copyInto(db, temporary);
        verifyCopy(temporary);
        SafeFile::publish(temporary, target, overwrite);
    } catch (...) {
        SafeFile::discard(temporary);
        throw;
    }
}

QStringList rotate(const Database &db, const QString &folder, const QDate &today, bool atEnd)
{
    removeLeftovers(folder);
    QStringList written;
    const QString daily = QDir(folder).filePath(QStringLiteral("day-%1.db").arg(today.toString(Qt::ISODate)));
    if (atEnd || !QFileInfo::exists(daily)) {
        write(db, daily, true);
        written << daily;
    }
    int week = 0;
    const int weekYear = [&] { int y = 0; week = today.weekNumber(&y); return y; }();
    const QString weekly = QDir(folder).filePath(QStringLiteral("week-%1-W%2.db").arg(weekYear).arg(week, 2, 10, QLatin1Char('0')));
    if (!QFileInfo::exists(weekly)) {
        if (written.isEmpty())
            write(db, weekly, false);
        else
            duplicate(daily, weekly);
        written << weekly;
    }
    prune(folder, QStringLiteral("day-"), 7);
    prune(folder, QStringLiteral("week-"), 4);
    return written;
}

QString restore(const QString &backupPath, const QString &databasePath)
{
    verify(backupPath);
    const QString target = QFileInfo(databasePath).absoluteFilePath();
    // Another program's file is not put aside to make room for a salon.
    SalonCheck::requireSalonFile(target);
    if (!SafeFile::makePrivateFolder(QFileInfo(target).absolutePath()))
        throw DomainError(QStringLiteral("Не удалось создать папку %1.").arg(QFileInfo(target).absolutePath()));
    // A program working on the database keeps it: its later writes would go
    // to the file put aside, and be lost.
    const DatabaseLock lock(target);
    // The copy is made and checked beside the database first, so a failure
    // before the swap leaves the database as it was.
    const QString temporary = SafeFile::temporaryBeside(target);
    QString aside;
    try {
        {
            Database source(backupPath, Database::Access::Read);
            copyInto(source, temporary);
        }
        verifyCopy(temporary);
        if (QFileInfo::exists(target)) {
            {
                // Everything of the replaced database goes into its file before it is moved.
                Database current(target);
                SqlQuery::run(current, "PRAGMA wal_checkpoint(TRUNCATE)");
            }
            const QString stem = target + QStringLiteral(".replaced-")
                + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            aside = stem;
            for (int n = 2; QFileInfo::exists(aside); ++n)
                aside = stem + QStringLiteral("-%1").arg(n);
            SafeFile::publish(target, aside, false);
            for (const char *suffix : {"-wal", "-shm"})
                QFile::remove(target + QLatin1String(suffix));
        }
        SafeFile::publish(temporary, target, false);
    } catch (...) {
        SafeFile::discard(temporary);
        throw;
    }
    return aside;
}

} // namespace Backup
