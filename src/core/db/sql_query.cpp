/*
 * SqlQuery runs one statement either through a PgStatement, when the connection is on a server, or
 * through a raw SQLite statement that it takes from the connection's kept statements or prepares
 * itself and gives back when destroyed. On SQLite, exec() steps once and holds any first row as
 * pending until next() hands it out. bind() resets a statement that has already stepped, so one
 * query can be bound and run again. Writes are reported to the database's change notice: the row
 * hook names the tables on SQLite, execOnServer does so on a server, and landed() is called once
 * no transaction is open.
 */
#include "core/db/engine.h"
#include "core/db/sql_query.h"

#include "core/date_time.h"
#include "core/db/change_notice.h"
#include "core/db/closed_cash_days.h"
#include "core/db/database.h"
#include "core/db/pg_dialect.h"
#include "core/db/pg_statement.h"
#include "core/db/sqlite_statements.h"
#include "core/errors.h"
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cmath>

namespace {

// Qt's SQLite driver hands out the connection as a QVariant holding a sqlite3 pointer; an invalid
// or null one means the connection is closed, which throws DbError.
sqlite3 *handleOf(const Database &db)
{
    const QVariant handle = db.connection().driver()->handle();
    auto *sqlite = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
    if (!sqlite)
        throw DbError(QStringLiteral("Ошибка базы данных: соединение закрыто"));
    return sqlite;
}

// Wraps the message SQLite keeps for the last failure on this connection.
QString errorText(sqlite3 *db)
{
    return QStringLiteral("Ошибка базы данных: %1")
        .arg(QString::fromUtf16(static_cast<const char16_t *>(sqlite3_errmsg16(db))));
}

} // namespace

SqlQuery::SqlQuery(const Database &db, const QString &sql)
    : m_owner(&db)
{
    if (Engine::onServer(db)) {
        const QSqlDatabase connection = db.connection();
        m_server = std::make_unique<PgStatement>(PgDialect::handleOf(connection), PgStatementCache::of(connection), sql);
        return;
    }
    m_db = handleOf(db);
    m_sql = sql;
    // A kept statement becomes this query's own until the destructor gives it back under m_sql;
    // when none is kept, a new one is prepared.
    m_statement = db.statements().take(sql);
    if (m_statement)
        return;
    // The length is in bytes, two per UTF-16 code unit. The message is read before finalize, and
    // the error carries the statement's text on one line.
    if (sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * 2), &m_statement, nullptr) != SQLITE_OK) {
        const QString text = errorText(m_db);
        sqlite3_finalize(m_statement);
        throw DbError(text + QStringLiteral("\n") + sql.simplified());
    }
}

SqlQuery::~SqlQuery()
{
    if (m_statement)
        m_owner->statements().giveBack(m_sql, m_statement);
}

void SqlQuery::fail() const
{
    throw DbError(errorText(m_db));
}

SqlQuery &SqlQuery::bind(const QString &name, const QVariant &value)
{
    if (m_server) {
        if (!m_server->bind(name, value))
            throw DbError(QStringLiteral("Ошибка базы данных: в запросе нет параметра %1").arg(name));
        return *this;
    }
    // SQLite refuses to bind to a statement that has stepped until it is reset, so rebinding
    // between runs resets it and forgets any current or pending row.
    if (m_stepped) {
        sqlite3_reset(m_statement);
        m_stepped = m_pendingRow = m_hasRow = false;
    }
    // "day" and ":day" both look up ":day"; index 0 means the text has no such parameter.
    const QByteArray key = (name.startsWith(':') ? name : QLatin1Char(':') + name).toUtf8();
    const int index = sqlite3_bind_parameter_index(m_statement, key.constData());
    if (index == 0)
        throw DbError(QStringLiteral("Ошибка базы данных: в запросе нет параметра %1").arg(QString::fromUtf8(key)));

    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_statement, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_statement, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(m_statement, index, value.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_statement, index, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_statement, index, value.toDouble());
            break;
        case QMetaType::QDate:
            // Dates and times are bound again as the value DateTime gives them, which goes through
            // this switch once more.
            return bind(name, DateTime::dateValue(value.toDate()));
        case QMetaType::QDateTime:
            return bind(name, DateTime::momentValue(value.toDateTime()));
        case QMetaType::QTime:
            return bind(name, DateTime::timeValue(value.toTime()));
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since `bytes` goes away when this case
            // ends.
            rc = sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            // Money is a custom type with no case of its own: it is bound as its integer units.
            if (value.metaType() == QMetaType::fromType<Money>())
                return bind(name, value.value<Money>());
            const QString text = value.toString();
            rc = sqlite3_bind_text16(m_statement, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        }
    }
    if (rc != SQLITE_OK)
        fail();
    return *this;
}

SqlQuery &SqlQuery::bind(const QString &name, const Money &value)
{
    return bind(name, QVariant(qint64(value.units())));
}

// m_stepped is set before stepping, so a bind that follows resets even after a failed step.
bool SqlQuery::step()
{
    m_stepped = true;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString text = errorText(m_db);
    sqlite3_reset(m_statement);
    m_stepped = false;
    // A rule the database keeps refuses like any other rule: only the
    // statement was undone, so the refusal can still read whose rule it is.
    if ((rc & 0xff) == SQLITE_CONSTRAINT && ClosedCashDays::isRefusal(text))
        throw DomainError(ClosedCashDays::refusal(*m_owner));
    throw DbError(text);
}

namespace {

// A write's table is announced once it lands: at once outside a
// transaction, otherwise when the outermost one commits.
void execOnServer(const Database &db, PgStatement &statement, const QString &suffix = {})
{
    // A table is announced only when rows actually changed.
    statement.exec(suffix);
    if (!statement.writtenTable().isEmpty() && statement.rowsChanged() > 0)
        db.changes().rowWritten(statement.writtenTable());
    if (db.transactionDepth() == 0)
        db.changes().landed();
}

} // namespace

// A write finishes on this one step (SQLITE_DONE, no pending row); a read keeps its first row
// pending for next().
void SqlQuery::exec()
{
    if (m_server) {
        execOnServer(*m_owner, *m_server);
        return;
    }
    if (m_stepped)
        sqlite3_reset(m_statement);
    m_hasRow = false;
    m_pendingRow = step();
    // Outside a transaction a write lands with its statement.
    if (sqlite3_get_autocommit(m_db))
        m_owner->changes().landed();
}

qint64 SqlQuery::insert()
{
    if (m_server) {
        // The table's column of kind Key is found from the schema; if several are Key the last one
        // wins, and none throws DbError.
        const TableDef *table = Schema::table(m_server->writtenTable());
        QString key;
        for (const ColumnDef &c : table ? table->columns : QList<ColumnDef>())
            if (c.kind == ColumnKind::Key)
                key = c.name;
        if (key.isEmpty())
            throw DbError(QStringLiteral("Ошибка базы данных: у таблицы %1 нет ключа").arg(m_server->writtenTable()));
        execOnServer(*m_owner, *m_server, QStringLiteral(" RETURNING ") + key);
        // 0 when the server returned no row.
        return m_server->next() ? m_server->value(0).toLongLong() : 0;
    }
    exec();
    return sqlite3_last_insert_rowid(m_db);
}

bool SqlQuery::next()
{
    if (m_server)
        return m_server->next();
    if (m_pendingRow) {
        m_pendingRow = false;
        m_hasRow = true;
        return true;
    }
    // Steps only while a row is current. For two rows: next() hands out the pending first, then
    // steps to the second, then gets SQLITE_DONE and returns false; calls after that, or before
    // any exec(), return false without stepping.
    m_hasRow = m_stepped && m_hasRow ? step() : false;
    return m_hasRow;
}

int SqlQuery::columnCount() const
{
    if (m_server)
        return m_server->columnCount();
    return sqlite3_column_count(m_statement);
}

QString SqlQuery::columnName(int index) const
{
    if (m_server)
        return m_server->columnName(index);
    return QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(m_statement, index)));
}

QVariant SqlQuery::value(int index) const
{
    if (m_server)
        return m_server->value(index);
    // No current row or an index outside the result gives a null QVariant.
    if (!m_hasRow || index < 0 || index >= columnCount())
        return {};
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, index);
    case SQLITE_TEXT:
        // The text is fetched before its byte count; halving the bytes gives UTF-16 code units.
        return QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_text16(m_statement, index)),
                                  sqlite3_column_bytes16(m_statement, index) / 2);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, index)),
                          sqlite3_column_bytes(m_statement, index));
    default:
        return {};
    }
}

int SqlQuery::indexOf(const char *name) const
{
    // The cache is keyed by the spelling asked for, so "ID" and "id" are looked up and kept
    // separately.
    for (const auto &[known, index] : m_names)
        if (known == name)
            return index;
    const QString wanted = QString::fromLatin1(name);
    int found = -1;
    // Every column is checked, not just the first match, so a name appearing twice is refused.
    for (int i = 0; i < columnCount(); ++i) {
        if (columnName(i).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (found >= 0)
            throw DbError(QStringLiteral("Ошибка базы данных: в запросе два столбца %1").arg(wanted));
        found = i;
    }
    if (found < 0)
        throw DbError(QStringLiteral("Ошибка базы данных: в запросе нет столбца %1").arg(wanted));
    m_names.append({QByteArray(name), found});
    return found;
}

QVariant SqlQuery::scalar(const Database &db, const QString &sql,
                          std::initializer_list<std::pair<QString, QVariant>> params)
{
    // The query is destroyed on return, which gives its SQLite statement back to be kept.
    SqlQuery query(db, sql);
    for (const auto &[name, value] : params)
        query.bind(name, value);
    query.exec();
    return query.next() ? query.value(0) : QVariant();
}

void SqlQuery::run(const Database &db, const QString &sql,
                   std::initializer_list<std::pair<QString, QVariant>> params)
{
    SqlQuery query(db, sql);
    for (const auto &[name, value] : params)
        query.bind(name, value);
    query.exec();
}
