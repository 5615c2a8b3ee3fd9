#include "clients/client_changes.h"

#include "core/datasets/line_values.h"
#include "core/db/engine.h"
#include "core/db/sql_query.h"
#include "core/order_state.h"

#include <QHash>

namespace {

// For each table: the client of a row and what the row adds to that
// client's balance, given the row as new.* or old.* (%1); an unknown
// change means the table's rows do not add up to the balance on their own.
struct Watched {
    const char *table;
    QString client;
    QString value;
};

// A null of a type: a server refuses a sign before a bare null, whose type
// it cannot tell.
const QString UnknownChange = QStringLiteral("cast(null as bigint)");

QList<Watched> watched()
{
    const QString orderOfLine = QStringLiteral("(select %2 from main.ZPLAN where kod = %1.kod_zplan)");
    // A line counts while it is marked done and its order completed.
    const auto line = [&](const QString &value) {
        return QStringLiteral("-(case when %1.ch = 1 and %2 = %4 then %3 else 0 end)")
            .arg("%1", orderOfLine.arg("%1", "zakaztype"), value, QString::number(int(OrderState::Executed)));
    };
    const auto orderLines = [](const char *table, const QString &value) {
        return QStringLiteral("coalesce((select sum(%1) from main.%2 z where z.kod_zplan = %3.kod and z.ch = 1), 0)")
            .arg(value, QLatin1String(table), "%1");
    };
    return {
        {"SCLIENT", "%1.kod", "0"},
        {"SKASSA", "%1.kod_sclient", "%1.KassaSumma"},
        {"ZPLAN", "%1.kod_sclient",
         QStringLiteral("-(case when %1.zakaztype = %4 then %2 + %3 else 0 end)")
             .arg("%1", orderLines("ZSERVICE", LineValueSql::service("z")),
                  orderLines("ZMATERIAL", LineValueSql::goods("z")), QString::number(int(OrderState::Executed)))},
        {"ZSERVICE", orderOfLine.arg("%1", "kod_sclient"), line(LineValueSql::service("%1"))},
        {"ZMATERIAL", orderOfLine.arg("%1", "kod_sclient"), line(LineValueSql::goods("%1"))},
        {"ABONEMENTCLIENT", "%1.kod_sclient", UnknownChange},
        {"ABONEMENTCLIENTSERVICE", "(select kod_sclient from main.ABONEMENTCLIENT where kod = %1.kod_abonementclient)",
         UnknownChange},
    };
}

// A server has no TEMP triggers: each watched table gets one trigger for
// every connection, which records a touch only for a connection that made
// its own TEMP table of touches (a workstation with the client directory
// open), so other connections' writes cost it one look-up.
void installOnServer(const Database &db)
{
    SqlQuery::run(db, "create temp table if not exists client_touches"
                      " (seq bigserial primary key, kod bigint, change bigint, known integer)");
    for (const Watched &w : watched()) {
        const QString table = QLatin1String(w.table);
        if (!SqlQuery::scalar(db, "select 1 from pg_trigger where tgname = :name",
                              {{"name", QStringLiteral("client_touch_%1").arg(table.toLower())}})
                 .isNull())
            continue;
        const auto touch = [&](const char *row, const char *sign) {
            QString value = w.value.contains(QLatin1String("%1")) ? w.value.arg(QLatin1String(row)) : w.value;
            return QStringLiteral("insert into client_touches (kod, change, known) values (%1, %2(%3), %4);")
                .arg(w.client.arg(QLatin1String(row)), QLatin1String(sign), value,
                     w.value == UnknownChange ? QStringLiteral("0") : QStringLiteral("1"))
                .replace(QLatin1String("main."), QString());
        };
        SqlQuery::run(db, QStringLiteral(
            "create or replace function client_touch_%1() returns trigger language plpgsql as $body$ begin"
            " if to_regclass('pg_temp.client_touches') is null then return null; end if;"
            " if TG_OP <> 'INSERT' then %2 end if;"
            " if TG_OP <> 'DELETE' then %3 end if;"
            " return null; end $body$").arg(table.toLower(), touch("old", "-"), touch("new", "+")));
        SqlQuery::run(db, QStringLiteral("create or replace trigger client_touch_%1 after insert or update or delete on %2"
                                         " for each row execute function client_touch_%1()")
                              .arg(table.toLower(), table));
    }
}

void install(const Database &db)
{
    if (Engine::onServer(db)) {
        installOnServer(db);
        return;
    }
    // SQLite's own: TEMP objects live with the connection and vanish with it.
    // A null change marks a touch whose change is unknown, so "known" says
    // whether one was recorded.
    SqlQuery::run(db, "create temp table if not exists client_touches"
                      " (seq integer primary key, kod integer, change integer, known integer)");
    for (const Watched &w : watched()) {
        const auto trigger = [&](const char *event, const QString &body) {
            SqlQuery::run(db, QStringLiteral("create temp trigger if not exists client_touch_%1_%2 after %2 on main.%1"
                                             " begin %3 end")
                                  .arg(QLatin1String(w.table), QLatin1String(event), body));
        };
        // The old row taken away, the new row added.
        const auto touch = [&](const char *row, const char *sign) {
            const QString value = w.value.contains(QLatin1String("%1")) ? w.value.arg(QLatin1String(row)) : w.value;
            return QStringLiteral("insert into client_touches (kod, change, known) values (%1, %2(%3), %4);")
                .arg(w.client.arg(QLatin1String(row)), QLatin1String(sign), value,
                     w.value == UnknownChange ? QStringLiteral("0") : QStringLiteral("1"));
        };
        trigger("insert", touch("new", "+"));
        trigger("delete", touch("old", "-"));
        trigger("update", touch("old", "-") + touch("new", "+"));
    }
}

} // namespace

ClientChanges::ClientChanges(const Database &db)
    : m_db(db)
{
    install(db);
    m_seen = position();
}

qint64 ClientChanges::position() const
{
    return SqlQuery::scalar(m_db, "select coalesce(max(seq), 0) from client_touches").toLongLong();
}

QList<ClientChanges::Touch> ClientChanges::take()
{
    SqlQuery touched(m_db, "select seq, kod, change, known from client_touches where seq > :seen order by seq");
    touched.bind("seen", m_seen);
    touched.exec();
    QList<Touch> clients;
    QHash<qint64, qsizetype> listed;
    while (touched.next()) {
        m_seen = touched.value("seq").toLongLong();
        const qint64 kod = touched.value("kod").toLongLong();
        auto at = listed.constFind(kod);
        if (at == listed.constEnd()) {
            at = listed.insert(kod, clients.size());
            clients.append({kod, Money()});
        }
        std::optional<Money> &change = clients[*at].balanceChange;
        if (!touched.value("known").toBool())
            change.reset();
        else if (change)
            *change = *change + Money::fromUnits(touched.value("change").toLongLong());
    }
    return clients;
}
