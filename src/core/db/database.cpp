#include "core/db/database.h"

#include "core/db/audit_log.h"
#include "core/db/change_notice.h"
#include "core/db/pg_dialect.h"
#include "core/db/server_address.h"
#include "core/db/sqlite_dialect.h"
#include "core/db/sqlite_statements.h"
#include "core/errors.h"

#include <QAtomicInt>
#include <QFile>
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

// A read-only connection to a file in WAL mode makes the -wal and -shm
// beside it when they are not there (nobody has the file open) and cannot
// remove them when it closes: merely looking at a closed salon would leave
// them behind. Such a file, when it and its folder may be written, is opened
// read-write with every write refused (query_only) instead; the last
// connection to close then removes both, as it does after a writer. Locking
// stays SQLite's own, so a program that opens the file meanwhile is safe.
bool walFileAtRest(const QString &filePath)
{
    const QFileInfo file(filePath);
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable()
        || QFileInfo::exists(filePath + QStringLiteral("-wal")) || QFileInfo::exists(filePath + QStringLiteral("-shm")))
        return false;
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Bytes 18 and 19 of the header, the versions to write and read the
    // file with, are 2 in WAL mode.
    const QByteArray header = f.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") && header.at(18) == 2 && header.at(19) == 2;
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
    , m_statements(std::make_unique<SqliteStatements>())
{
    if (ServerAddress::isServer(filePath)) {
        openServer(m_name, filePath, access);
        AuditLog::prepare(*this);
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    const bool writesRefused = access == Access::Read && walFileAtRest(m_filePath);
    if (access == Access::Read && !writesRefused) {
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        db.setDatabaseName(readOnlyName(m_filePath));
    } else
        db.setDatabaseName(m_filePath);
    // A file that is not a database shows itself at the first statement.
    openOrRefuse(db, m_name, m_filePath, [&] {
        SqliteDialect::prepareConnection(db, access == Access::Read);
        if (writesRefused)
            SqliteDialect::refuseWrites(db);
        SqliteDialect::reportWrites(db, m_changes.get());
    });
    AuditLog::prepare(*this);
}

Database::~Database()
{
    m_statements->clear();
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
