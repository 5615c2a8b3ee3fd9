/*
 * Builds engine-specific SQL fragments. Each non-static method picks PgDialect when isServer()
 * holds and SqliteDialect otherwise.
 */
#include "core/db/dialect.h"

#include "core/db/pg_dialect.h"
#include "core/db/sqlite_dialect.h"

// These two are static and always return SQLite's form.
QString Dialect::caseless(const QString &expression)
{
    return SqliteDialect::caseless(expression);
}

QString Dialect::moneyPercent(const QString &amount, const QString &percent)
{
    return SqliteDialect::moneyPercent(amount, percent);
}

QString Dialect::byCodePoint(const QString &expression) const
{
    // On the server, COLLATE "C" orders by code point. The file's expression is returned
    // unchanged.
    return isServer() ? QStringLiteral("(%1) COLLATE \"C\"").arg(expression) : expression;
}

QString Dialect::yearMonthOf(const QString &expression) const
{
    return isServer() ? PgDialect::yearMonthOf(expression) : SqliteDialect::yearMonthOf(expression);
}

QString Dialect::yearOf(const QString &expression) const
{
    return isServer() ? PgDialect::yearOf(expression) : SqliteDialect::yearOf(expression);
}

QString Dialect::monthOf(const QString &expression) const
{
    return isServer() ? PgDialect::monthOf(expression) : SqliteDialect::monthOf(expression);
}

QString Dialect::addSeconds(const QString &moment, const QString &seconds) const
{
    return isServer() ? PgDialect::addSeconds(moment, seconds) : SqliteDialect::addSeconds(moment, seconds);
}

QString Dialect::secondsOfDay(const QString &moment) const
{
    return isServer() ? PgDialect::secondsOfDay(moment) : SqliteDialect::secondsOfDay(moment);
}
