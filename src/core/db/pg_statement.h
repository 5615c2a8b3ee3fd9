#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

// One statement on a PostgreSQL connection, run through libpq itself with
// its values as texts: dates and moments come back as the same ISO texts the
// file keeps, and a dataset reads a value without a QVariant made for it by
// a general driver. :name placeholders become $1, $2...
class PgStatement
{
public:
    PgStatement(PGconn *conn, const QString &sql);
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
    const QString &writtenTable() const { return m_writtenTable; }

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
    QByteArray m_sql;
    QString m_original;
    QString m_writtenTable;
    QList<QString> m_names;        // of $1, $2...
    QList<QByteArray> m_values;
    QList<bool> m_nulls;
    PGresult *m_result = nullptr;
    int m_rows = 0;
    int m_row = -1;
    mutable QList<QString> m_columnNames;
};
