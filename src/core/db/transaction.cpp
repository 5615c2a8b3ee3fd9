#include "core/db/engine.h"
#include "core/db/transaction.h"

#include "core/db/change_notice.h"
#include "core/db/database.h"
#include "core/errors.h"

#include <QSqlError>
#include <QSqlQuery>

Transaction::Transaction(Database &db)
    : m_db(db)
    , m_level(db.m_depth)
{
    // IMMEDIATE takes the file's write lock at once, so a command never
    // fails half way for want of it. A server locks row by row instead.
    const char *begin = Engine::onServer(db) ? "BEGIN" : "BEGIN IMMEDIATE";
    exec(m_level == 0 ? begin : qPrintable(QStringLiteral("SAVEPOINT level%1").arg(m_level)));
    ++m_db.m_depth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    --m_db.m_depth;
    try {
        if (m_level == 0) {
            m_db.changes().discarded();
            exec("ROLLBACK");
        } else {
            exec(qPrintable(QStringLiteral("ROLLBACK TO level%1").arg(m_level)));
            exec(qPrintable(QStringLiteral("RELEASE level%1").arg(m_level)));
        }
    } catch (const DbError &) {
        // The engine has already rolled back (it does so on some errors).
    }
}

void Transaction::commit()
{
    exec(m_level == 0 ? "COMMIT" : qPrintable(QStringLiteral("RELEASE level%1").arg(m_level)));
    m_done = true;
    --m_db.m_depth;
    if (m_level == 0)
        m_db.changes().landed();
}

void Transaction::exec(const char *sql)
{
    // A server connection the driver closed when the server went away:
    // the transaction went with it, and the driver would only warn.
    if (!m_db.connection().isOpen())
        throw DbError(QStringLiteral("Ошибка базы данных: соединение с сервером закрыто"));
    QSqlQuery query(m_db.connection());
    if (!query.exec(QString::fromLatin1(sql)))
        throw DbError(QStringLiteral("Ошибка базы данных: %1").arg(query.lastError().text()));
}
