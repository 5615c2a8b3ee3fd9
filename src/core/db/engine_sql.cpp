/*
 * Builds the answers that differ between engines for the few callers that ask, choosing the server
 * or the file form through Engine::onServer on every call.
 */
#include "core/db/engine_sql.h"

#include "core/db/engine.h"
#include "core/db/sql_query.h"

namespace Engine {

qint64 outsideWriteMark(const Database &db)
{
    if (onServer(db))
        return SqlQuery::scalar(db, QStringLiteral("select coalesce(max(kod), 0) from AUDITLOG")).toLongLong();
    return SqlQuery::scalar(db, QStringLiteral("PRAGMA data_version")).toLongLong();
}

QString phoneDigits(const Database &db, const char *column)
{
    const QString name = QLatin1String(column);
    // Both forms keep the last ten characters once separators are gone: '+7 (912) 345-67-89'
    // becomes '79123456789' and then '9123456789'.
    if (onServer(db))
        return QStringLiteral("right(regexp_replace(%1, '[^0-9]', '', 'g'), 10)").arg(name);
    return QStringLiteral("substr(replace(replace(replace(replace(replace(replace(%1, ' ', ''), '-', ''), '(', ''),"
                          " ')', ''), '+', ''), '.', ''), -10)")
        .arg(name);
}

} // namespace Engine
