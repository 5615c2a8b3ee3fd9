#include "core/database_setup.h"

#include "core/db/database.h"
#include "core/db/record_writer.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "core/password_hash.h"

#include <QDir>
#include <QFileInfo>

namespace DatabaseSetup {

QString fileName() { return QStringLiteral("Tavrenix.db"); }

QString allRights() { return QString(91, QLatin1Char('1')); }

qint64 addAdministrator(Database &db, const QString &name, const QString &password)
{
    const QString login = name.trimmed();
    if (login.isEmpty())
        throw DomainError(QStringLiteral("Введите имя администратора."));
    Transaction transaction(db);
    const qint64 key = Record<"SUSER">()
                           .set("LOGIN", login)
                           .set("PASS", PasswordHash::hash(password))
                           .set("USERNAME", login)
                           .set("PRAVA", allRights())
                           .set("USERDELETE", false)
                           .insert(db);
    transaction.commit();
    return key;
}

void create(const QString &filePath, const QString &adminName, const QString &adminPassword)
{
    if (adminName.trimmed().isEmpty())
        throw DomainError(QStringLiteral("Введите имя администратора."));
    if (QFileInfo::exists(filePath))
        throw DomainError(QStringLiteral("Файл %1 уже существует.").arg(filePath));
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        throw DomainError(QStringLiteral("Не удалось создать папку %1.").arg(QFileInfo(filePath).absolutePath()));
    try {
        Database db(filePath);
        Schema::migrate(db);
        addAdministrator(db, adminName, adminPassword);
    } catch (...) {
        // A half-made file would be taken for a database on the next start.
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(filePath + QLatin1String(suffix));
        throw;
    }
}

} // namespace DatabaseSetup
