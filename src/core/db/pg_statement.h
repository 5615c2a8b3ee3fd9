#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QSqlDatabase;
typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

// What the program makes of one statement's text for the server: its
// :names as $1, $2..., the table it writes and its columns as the program
// spells them.
struct PgShape {
    QByteArray sql;
    QList<QString> names;
    QString writtenTable;
    QList<QString> columnNames;   // once a run has told them
};

// The statements a connection has already run, by their text. Each is read
// once and prepared on the server once, so a window that reads the same
// dataset again and again costs the server neither parsing nor planning
// each time. A change of the schema (create, alter, drop) forgets them all.
class PgStatementCache
{
public:
    // The cache of the connection, made with it at its first statement and
    // gone with it.
    static PgStatementCache &of(const QSqlDatabase &db);
    explicit PgStatementCache(PGconn *conn) : m_conn(conn) {}
    std::shared_ptr<PgShape> shape(const QString &sql);
    // The name the text is prepared under, preparing it the first time; null
    // for a statement the server does not prepare (BEGIN, CREATE...). Throws
    // DbError with the server's reason and `shown` when it refuses the text.
    const QByteArray *prepared(const QByteArray &sql, int parameters, const QString &shown);
    // A prepared run that failed is not tried again under that name.
    void drop(const QByteArray &sql) { m_prepared.remove(sql); }
    void forgetAll();

private:
    PGconn *m_conn;
    QHash<QString, std::shared_ptr<PgShape>> m_shapes;
    QHash<QByteArray, QByteArray> m_prepared;
    int m_named = 0;
};

// One statement on a PostgreSQL connection, run through libpq itself with
// its values as texts: dates and moments come back as the same ISO texts the
// file keeps, and a dataset reads a value without a QVariant made for it by
// a general driver. :name placeholders become $1, $2...
class PgStatement
{
public:
    PgStatement(PGconn *conn, PgStatementCache &cache, const QString &sql);
    ~PgStatement();
    PgStatement(const PgStatement &) = delete;
    PgStatement &operator=(const PgStatement &) = delete;

    // False when the statement has no parameter of that name.
    bool bind(const QString &name, const QVariant &value);
    // Runs the statement, with `suffix` appended (an insert's RETURNING).
    void exec(const QString &suffix = {});
    // Rows the last run changed.
    qint64 rowsChanged() const;
    // The table an insert, update or delete writes to; empty for others.
    const QString &writtenTable() const { return m_shape->writtenTable; }

    bool next();
    bool hasRow() const { return m_row >= 0 && m_row < m_rows; }
    int columnCount() const;
    QString columnName(int index) const;
    bool isNull(int index) const;
    // The value as the server printed it (UTF-8).
    const char *text(int index) const;
    int textLength(int index) const;
    // The value as the SQLite path gives it: integers as qint64, decimals
    // as double, dates and moments as their texts.
    QVariant value(int index) const;

private:
    PGconn *m_conn;
    PgStatementCache &m_cache;
    std::shared_ptr<PgShape> m_shape;
    QString m_original;
    QList<QByteArray> m_values;    // of $1, $2...
    QList<bool> m_nulls;
    PGresult *m_result = nullptr;
    int m_rows = 0;
    int m_row = -1;
    bool m_suffixed = false;
};
