#pragma once

#include "core/db/schema.h"

#include <QString>

typedef struct pg_conn PGconn;
class QSqlDatabase;

// What is PostgreSQL's own, beside SqliteDialect: the same expressions in
// the server's terms, and the connection made to behave like the file's.
namespace PgDialect {

// The libpq connection under a QPSQL connection.
PGconn *handleOf(const QSqlDatabase &db);

// Dates and moments as ISO texts, and the caseless collation and the
// money_percent() function the SQLite connection also has, made in a
// database that lacks them.
void prepareConnection(QSqlDatabase &db);

// True when libpq has lost the server under the connection.
bool connectionLost(const QSqlDatabase &db);

// Refuses every write on the connection.
void readOnly(QSqlDatabase &db);

// The column type a kind is stored as.
QString columnType(ColumnKind kind);

QString yearMonthOf(const QString &expression);
QString yearOf(const QString &expression);
QString monthOf(const QString &expression);
QString addSeconds(const QString &moment, const QString &seconds);
QString secondsOfDay(const QString &moment);

} // namespace PgDialect
