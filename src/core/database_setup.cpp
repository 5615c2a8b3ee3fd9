#include "core/database_setup.h"

#include "core/db/database.h"
#include "core/db/database_copy.h"
#include "core/db/record_writer.h"
#include "core/db/schema.h"
#include "core/db/server_address.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "core/password_hash.h"
#include "core/safe_file.h"

#include <QDir>
#include <QFileInfo>

namespace DatabaseSetup {

QString fileName() { return QStringLiteral("Tavrenix.db"); }

QString allRights() { return QString(91, QLatin1Char('1')); }

namespace {

qint64 insertAdministrator(Database &db, const QString &login, const QString &passwordHash)
{
    return Record<"SUSER">()
        .set("LOGIN", login)
        .set("PASS", passwordHash)
        .set("USERNAME", login)
        .set("PRAVA", allRights())
        .set("USERDELETE", false)
        .insert(db);
}

} // namespace

qint64 addAdministrator(Database &db, const QString &name, const QString &password)
{
    const QString login = name.trimmed();
    if (login.isEmpty())
        throw DomainError(QStringLiteral("Введите имя администратора."));
    const QString hash = PasswordHash::hash(password);
    Transaction transaction(db);
    const qint64 key = insertAdministrator(db, login, hash);
    transaction.commit();
    return key;
}

void create(const QString &filePath, const QString &adminName, const QString &adminPassword)
{
    const QString login = adminName.trimmed();
    if (login.isEmpty())
        throw DomainError(QStringLiteral("Введите имя администратора."));
    if (ServerAddress::isServer(filePath)) {
        // A database on a server is made by its administrator; the salon
        // goes into it whole or not at all.
        const QString hash = PasswordHash::hash(adminPassword);
        Database db(filePath);
        Transaction transaction(db);
        Schema::create(db);
        insertAdministrator(db, login, hash);
        transaction.commit();
        return;
    }
    if (QFileInfo::exists(filePath))
        throw DomainError(QStringLiteral("Файл %1 уже существует.").arg(filePath));
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!SafeFile::makePrivateFolder(folder))
        throw DomainError(QStringLiteral("Не удалось создать папку %1.").arg(folder));
    // Hashing takes a moment: done before the file exists.
    const QString hash = PasswordHash::hash(adminPassword);
    // Made whole under a name of its own and renamed into place: a file
    // under the real name always has its administrator, and two runs at
    // once never touch each other's file.
    const QString temporary = SafeFile::temporaryBeside(filePath);
    try {
        {
            Database db(temporary);
            Transaction transaction(db);
            Schema::create(db);
            insertAdministrator(db, login, hash);
            transaction.commit();
        }
        // Opened once more, the file takes the journal every connection expects.
        Database{temporary};
        // Closing the last connection folds the WAL into the file; a file
        // renamed without it would lose the salon.
        if (QFileInfo::exists(temporary + QStringLiteral("-wal")))
            throw DomainError(QStringLiteral("Не удалось дописать базу данных %1.").arg(filePath));
        SafeFile::publish(temporary, filePath, false);
    } catch (...) {
        SafeFile::discard(temporary);
        throw;
    }
}

bool hasUsers(const Database &db)
{
    return SqlQuery::scalar(db, "select count(*) from SUSER where USERDELETE = 0").toLongLong() > 0;
}

void requireUsers(const Database &db)
{
    // A user made here would turn what a stopped move left into an empty
    // salon that looks whole: the move is what must be done again.
    if (DatabaseCopy::leftHalfway(db))
        throw DomainError(QStringLiteral("База данных %1 заполнена не до конца: перенос салона на сервер прервался.\n"
                                         "Повторите его на компьютере, где файл салона:\n"
                                         "tavrenix-cli migrate --from ФАЙЛ.db --to %1 --replace")
                              .arg(db.filePath()));
    if (!hasUsers(db))
        throw DomainError(QStringLiteral("В базе данных %1 нет ни одного пользователя, войти в программу нельзя.\n"
                                         "Создайте администратора командой:\n"
                                         "tavrenix-cli reset-password --db \"%1\" --user Администратор")
                              .arg(QDir::toNativeSeparators(db.filePath())));
}

} // namespace DatabaseSetup
