#pragma once

#include "core/db/audit_log.h"
#include "core/db/client_ledger.h"
#include "core/db/database.h"
#include "core/db/engine.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"

#include <QString>

// Takes a salon back to an earlier schema version, undoing each later step
// as a file of that version would be without it, for the tests of an
// upgrade. Inside the caller's transaction.
inline void takeSchemaBackTo(Database &db, int version)
{
    const bool server = Engine::onServer(db);
    auto run = [&db](const QString &sql) { SqlQuery::run(db, sql); };
    // The connection's own change-log triggers name columns about to go.
    AuditLog::withdraw(db);
    const int ledger = Schema::column("SCLIENT", "sumkassa")->since;
    const int log = Schema::table("AUDITLOG")->since;
    const int cashDays = Schema::table("KASSADAY")->since;
    const int online = Schema::table("ONLINEBOOKING")->since;
    const int series = Schema::column("ZPLAN", "kod_seria")->since;
    // The phone-digit indexes of the booking page come right after the series.
    const int phoneDigits = series + 1;
    const int reminders = Schema::table("REMINDER")->since;
    for (int step = Schema::currentVersion(); step > version; --step) {
        if (step == reminders) {
            run("DROP TABLE REMINDER");
        } else if (step == series) {
            run("DROP INDEX ix_ZPLAN_kod_seria");
            for (const char *column : {"kod_seria", "serianomer", "seriacount"})
                run(QStringLiteral("ALTER TABLE ZPLAN DROP COLUMN %1").arg(QLatin1String(column)));
        } else if (step == phoneDigits) {
            run("DROP INDEX ix_SCLIENT_CLIENTTEL_digits");
            run("DROP INDEX ix_SCLIENT_CLIENTTEL2_digits");
        } else if (step == online) {
            run("DROP TABLE ONLINEBOOKING");
            run("DROP TABLE ONLINEPARAM");
            for (const char *table : {"SSERVICE", "SWORK"})
                run(QStringLiteral("ALTER TABLE %1 DROP COLUMN ONLINE").arg(QLatin1String(table)));
        } else if (step == cashDays + 1) {
            run("DROP INDEX ix_UMATERIAL_spisanie_dt");
        } else if (step == cashDays) {
            for (const char *table : {"SKASSA", "KO"}) {
                const QString name = QString::fromLatin1(table);
                if (server) {
                    run(QStringLiteral("DROP TRIGGER %1_closed_day_lock ON %2").arg(name.toLower(), name));
                    run(QStringLiteral("DROP FUNCTION %1_closed_day_lock()").arg(name.toLower()));
                } else {
                    for (const char *event : {"insert", "update", "delete"})
                        run(QStringLiteral("DROP TRIGGER %1_closed_day_%2").arg(name, QLatin1String(event)));
                }
            }
            run("DROP TABLE KASSADAY");
        } else if (step == log) {
            // On a server the log's triggers stand on every table.
            if (server)
                run("DROP FUNCTION tavrenix_audit() CASCADE");
            run("DROP TABLE AUDITLOG");
        } else if (step == ledger) {
            ClientLedger::suspend(db);
            for (const char *column : ClientLedger::Columns)
                run(QStringLiteral("ALTER TABLE SCLIENT DROP COLUMN %1").arg(QLatin1String(column)));
        }
    }
    if (server)
        SqlQuery::run(db, "update tavrenix_version set version = :v", {{"v", version}});
    else
        run(QStringLiteral("PRAGMA user_version=%1").arg(version));
}
