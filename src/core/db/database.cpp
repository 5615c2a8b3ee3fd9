#include "core/db/database.h"

#include "core/db/change_notice.h"
#include "core/db/sqlite_dialect.h"
#include "core/errors.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QAtomicInt connectionCounter;
}

Database::Database(const QString &filePath)
    : m_filePath(QFileInfo(filePath).absoluteFilePath())
    , m_name(QStringLiteral("tavrenix-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
    , m_changes(std::make_unique<ChangeNotice>())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_filePath);
    if (!db.open()) {
        const QString text = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(QStringLiteral("Не удалось открыть базу данных %1: %2").arg(m_filePath, text));
    }
    SqliteDialect::prepareConnection(db);
    SqliteDialect::reportWrites(db, m_changes.get());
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
