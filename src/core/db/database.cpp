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
    QString failure;
    if (!db.isValid())
        failure = QStringLiteral("нет драйвера PostgreSQL (пакет libqt6sql6-psql)");
    else if (!db.open())
        failure = db.lastError().text();
    else {
        try {
            PgDialect::prepareConnection(db);
            if (access == Database::Access::Read)
                PgDialect::readOnly(db);
        } catch (const DbError &e) {
            failure = e.message();
        }
    }
    if (!failure.isEmpty()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DbError(QStringLiteral("Не удалось открыть базу данных %1: %2").arg(address->location(), failure));
    }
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
    QString failure;
    if (!db.open())
        failure = db.lastError().text();
    else {
        try {
            SqliteDialect::prepareConnection(db, access == Access::Read);
            SqliteDialect::reportWrites(db, m_changes.get());
        } catch (const DbError &e) {
            // A file that is not a database shows itself at the first statement.
            failure = e.message();
        }
    }
    if (!failure.isEmpty()) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(QStringLiteral("Не удалось открыть базу данных %1: %2").arg(m_filePath, failure));
    }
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
