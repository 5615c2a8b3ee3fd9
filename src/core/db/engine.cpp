/*
 * Tells which engine holds one Database and what that changes at run time: onServer reads the
 * database's path through ServerAddress, and dialect, connectionLost and lockUntilCommit each
 * branch on that answer.
 */
#include "core/db/engine.h"

#include "core/db/database.h"
#include "core/db/pg_dialect.h"
#include "core/db/server_address.h"
#include "core/db/sql_query.h"

namespace Engine {

bool onServer(const Database &db)
{
    return ServerAddress::isServer(db.filePath());
}

Dialect dialect(const Database &db)
{
    return Dialect(onServer(db) ? Dialect::Kind::Postgres : Dialect::Kind::Sqlite);
}

bool connectionLost(const Database &db)
{
    // The && short-circuits, so a file connection's handle is never handed to libpq.
    return onServer(db) && PgDialect::connectionLost(db.connection());
}

void lockUntilCommit(const Database &db, qint64 first, qint64 second)
{
    if (onServer(db))
        SqlQuery::run(db, QStringLiteral("SELECT pg_advisory_xact_lock(CAST(:a AS integer), CAST(:b AS integer))"),
                      {{QStringLiteral("a"), first}, {QStringLiteral("b"), second}});
}

} // namespace Engine
