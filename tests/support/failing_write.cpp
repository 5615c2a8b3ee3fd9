/*
 * Fakes a full disk by adding a trigger that aborts matching writes with 'disk full'. Off the
 * server, one trigger calls raise() directly; on the server, a plpgsql function does the check.
 */
#include "support/failing_write.h"

#include "core/db/database.h"
#include "core/db/engine.h"
#include "core/db/sql_query.h"

#include <QRegularExpression>

void failWrites(Database &db, const QString &name, const QString &event, const QString &condition)
{
    if (!Engine::onServer(db)) {
        SqlQuery::run(db, QStringLiteral("create trigger \"%1\" %2 when %3 begin select raise(abort, 'disk full'); end")
                              .arg(name, event, condition));
        return;
    }
    // A server's trigger runs a function, and only the function may look at
    // other tables.
    const QString function = QStringLiteral("failing_") + QString(name).replace(QRegularExpression(QStringLiteral("\\W")), QStringLiteral("_"));
    // When the condition is false, the function returns old for a delete and new otherwise, so the
    // write goes on. Its name is the trigger name with non-word characters as underscores: 'no
    // cash' gives failing_no_cash.
    SqlQuery::run(db, QStringLiteral("create function %1() returns trigger language plpgsql as $body$ begin"
                                     " if %2 then raise exception 'disk full'; end if;"
                                     " if TG_OP = 'DELETE' then return old; end if; return new; end $body$")
                          .arg(function, condition));
    SqlQuery::run(db, QStringLiteral("create trigger \"%1\" %2 for each row execute function %3()").arg(name, event, function));
}
