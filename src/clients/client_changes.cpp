#include "clients/client_changes.h"

#include "core/db/sql_query.h"

#include <QSet>

namespace {

// For each table: the client of a row, given the row as new.* or old.*.
struct Watched {
    const char *table;
    const char *client;   // %1 is "new" or "old"
};

const Watched watched[] = {
    {"SCLIENT", "%1.kod"},
    {"SKASSA", "%1.kod_sclient"},
    {"ZPLAN", "%1.kod_sclient"},
    {"ZSERVICE", "(select kod_sclient from main.ZPLAN where kod = %1.kod_zplan)"},
    {"ZMATERIAL", "(select kod_sclient from main.ZPLAN where kod = %1.kod_zplan)"},
    {"ABONEMENTCLIENT", "%1.kod_sclient"},
    {"ABONEMENTCLIENTSERVICE", "(select kod_sclient from main.ABONEMENTCLIENT where kod = %1.kod_abonementclient)"},
};

void install(const Database &db)
{
    // SQLite's own: TEMP objects live with the connection and vanish with it.
    SqlQuery::run(db, "create temp table if not exists client_touches (seq integer primary key, kod integer)");
    for (const Watched &w : watched) {
        const QString client = QString::fromLatin1(w.client);
        const auto trigger = [&](const char *event, const QString &body) {
            SqlQuery::run(db, QStringLiteral("create temp trigger if not exists client_touch_%1_%2 after %2 on main.%1"
                                             " begin %3 end")
                                  .arg(QLatin1String(w.table), QLatin1String(event), body));
        };
        const QString touch = QStringLiteral("insert into client_touches (kod) values (%1);");
        trigger("insert", touch.arg(client.arg("new")));
        trigger("delete", touch.arg(client.arg("old")));
        trigger("update", touch.arg(client.arg("old")) + touch.arg(client.arg("new")));
    }
}

} // namespace

ClientChanges::ClientChanges(const Database &db)
    : m_db(db)
{
    install(db);
    m_seen = SqlQuery::scalar(db, "select coalesce(max(seq), 0) from client_touches").toLongLong();
}

QList<qint64> ClientChanges::take()
{
    SqlQuery touched(m_db, "select seq, kod from client_touches where seq > :seen order by seq");
    touched.bind("seen", m_seen);
    touched.exec();
    QList<qint64> clients;
    QSet<qint64> listed;
    while (touched.next()) {
        m_seen = touched.value(0).toLongLong();
        const qint64 kod = touched.value(1).toLongLong();
        if (!listed.contains(kod)) {
            listed.insert(kod);
            clients.append(kod);
        }
    }
    return clients;
}
