#include "core/db/database.h"

#include "core/db/change_notice.h"
#include "core/db/pg_dialect.h"
#include "core/db/server_address.h"
#include "core/db/sqlite_dialect.h"
#include "core/errors.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <functional>

namespace {
QAtomicInt connectionCounter;

// A WAL file is read through its index beside it. In a folder nobody may
// write to, neither can be made, and no writer can change the file either:
// then the file is opened as immutable, which needs neither.
QString readOnlyName(const QString &filePath)
{
    const QFileInfo file(filePath);
    const bool folderWritable = QFileInfo(file.absolutePath()).isWritable();
    QUrl url = QUrl::fromLocalFile(filePath);
    url.setQuery(!folderWritable && !QFileInfo::exists(filePath + QStringLiteral("-wal")) ? QStringLiteral("immutable=1")
                                                                                          : QStringLiteral("mode=ro"));
    return url.toString(QUrl::FullyEncoded);
}

// A salon on a server goes by its location, never with the password.
QString shownPath(const QString &filePath)
{
    if (!ServerAddress::isServer(filePath))
        return QFileInfo(filePath).absoluteFilePath();
    const std::optional<ServerAddress> address = ServerAddress::parse(filePath);
    return address ? address->location() : QStringLiteral("postgres://");
}

// Lets a connection that could not be made go, and says why.
[[noreturn]] void refuse(QSqlDatabase &db, const QString &name, const QString &shown, const QString &failure)
{
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    throw DbError(QStringLiteral("Не удалось открыть базу данных %1: %2").arg(shown, failure));
}

// Opens the connection and readies it for the program (`prepare`), or
// refuses it whole.
void openOrRefuse(QSqlDatabase &db, const QString &name, const QString &shown, const std::function<void()> &prepare)
{
    if (!db.open())
        refuse(db, name, shown, db.lastError().text());
    try {
        prepare();
    } catch (const DbError &e) {
        refuse(db, name, shown, e.message());
    }
}

// The QPSQL connection `name`; libpq reads a password the location lacks from
// the user's ~/.pgpass.
void openServer(const QString &name, const QString &location, Database::Access access)
{
    const std::optional<ServerAddress> address = ServerAddress::parse(location);
    if (!address)
        throw DbError(QStringLiteral("Неверный адрес базы данных на сервере: %1 (нужно postgres://ПОЛЬЗОВАТЕЛЬ@СЕРВЕР[:ПОРТ]/БАЗА)")
                          .arg(location));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(address->host);
    db.setPort(address->port);
    db.setDatabaseName(address->database);
    db.setUserName(address->user);
    if (!address->password.isEmpty())
        db.setPassword(address->password);
    if (!db.isValid())
        refuse(db, name, address->location(), QStringLiteral("нет драйвера PostgreSQL (пакет libqt6sql6-psql)"));
    openOrRefuse(db, name, address->location(), [&] {
        PgDialect::prepareConnection(db);
        if (access == Database::Access::Read)
            PgDialect::readOnly(db);
    });
}

} // namespace

Database::Access Database::accessAllowed(const QString &location)
{
    if (ServerAddress::isServer(location))
        return Access::Write;
    const QFileInfo file(location);
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable() ? Access::Write : Access::Read;
}

Database::Database(const QString &filePath, Access access)
    : m_filePath(shownPath(filePath))
    , m_name(QStringLiteral("tavrenix-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    , m_access(access)
    , m_changes(std::make_unique<ChangeNotice>())
{
    if (ServerAddress::isServer(filePath)) {
        openServer(m_name, filePath, access);
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    if (access == Access::Read) {
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        db.setDatabaseName(readOnlyName(m_filePath));
    } else
        db.setDatabaseName(m_filePath);
    // A file that is not a database shows itself at the first statement.
    openOrRefuse(db, m_name, m_filePath, [&] {
        SqliteDialect::prepareConnection(db, access == Access::Read);
        SqliteDialect::reportWrites(db, m_changes.get());
    });
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_name, false);
}
