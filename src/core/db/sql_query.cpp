#include "core/db/sql_query.h"

#include "core/db/database.h"
#include "core/errors.h"
#include "core/money.h"

#include <QSqlError>

SqlQuery::SqlQuery(const Database &db, const QString &sql)
    : m_query(db.connection())
    , m_sql(sql)
{
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw DbError(QStringLiteral("Ошибка базы данных: %1").arg(m_query.lastError().text()));
}

SqlQuery &SqlQuery::bind(const QString &name, const QVariant &value)
{
    m_query.bindValue(name.startsWith(':') ? name : QLatin1Char(':') + name, value);
    return *this;
}

SqlQuery &SqlQuery::bind(const QString &name, const Money &value)
{
    return bind(name, QVariant(qint64(value.units())));
}

void SqlQuery::exec()
{
    if (!m_query.exec())
        throw DbError(QStringLiteral("Ошибка базы данных: %1").arg(m_query.lastError().text()));
}

qint64 SqlQuery::insert()
{
    exec();
    const QVariant key = m_query.lastInsertId();
    if (!key.isValid())
        throw DbError(QStringLiteral("Ошибка базы данных: новая запись не получила ключ"));
    return key.toLongLong();
}

QVariant SqlQuery::scalar(const Database &db, const QString &sql,
                          std::initializer_list<std::pair<QString, QVariant>> params)
{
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
