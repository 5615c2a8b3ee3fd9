#include "core/db/client_ledger.h"

#include <iterator>

#include <QStringList>

#include "core/datasets/line_values.h"
#include "core/db/database.h"
#include "core/db/engine.h"
#include "core/db/sql_query.h"
#include "core/order_state.h"

namespace ClientLedger {

namespace {

// What each stored sum adds up from the history, for the client whose key
// is %1. A row whose value is empty counts as nothing but still makes the sum
// present, as the balance has always counted it.
QString history(int part, const QString &client)
{
    const QString executed = orderIs("p", OrderState::Executed);
    switch (part) {
    case 0: {
        // Subscriptions without a single service are no sale.
        const QString prices = QStringLiteral("(select sum(s.price) from ABONEMENTCLIENTSERVICE s"
                                              " where s.kod_abonementclient = a.kod)");
        return QStringLiteral("(select sum(coalesce(%1, 0)) from ABONEMENTCLIENT a where a.kod_sclient = %2"
                              " and exists (select 1 from ABONEMENTCLIENTSERVICE s where s.kod_abonementclient = a.kod))")
            .arg(LineValueSql::subscription("a.abonementcount", prices, "a.abonementdiscount"), client);
    }
    case 1:
        return QStringLiteral("(select sum(coalesce(KassaSumma, 0)) from SKASSA where kod_sclient = %1)").arg(client);
    case 2:
        return QStringLiteral("(select sum(coalesce(%1, 0)) from ZPLAN p inner join ZSERVICE z on z.kod_zplan = p.kod"
                              " where p.kod_sclient = %2 and %3 and z.ch = 1)")
            .arg(LineValueSql::service("z"), client, executed);
    default:
        return QStringLiteral("(select sum(coalesce(%1, 0)) from ZPLAN p inner join ZMATERIAL z on z.kod_zplan = p.kod"
                              " where p.kod_sclient = %2 and %3 and z.ch = 1)")
            .arg(LineValueSql::goods("z"), client, executed);
    }
}

constexpr int PartCount = int(std::size(Columns));

// "SumUslugi_all = (...)" for the parts given, each worked out for the row
// being updated.
QString assignments(const QList<int> &parts)
{
    QStringList set;
    for (int part : parts)
        set << QStringLiteral("%1 = %2").arg(QLatin1String(Columns[part]), history(part, QStringLiteral("SCLIENT.kod")));
    return set.join(", ");
}

// A table whose rows a stored sum depends on: the client a row belongs to
// (given the row as new or old, %1), the sums it moves and the columns whose
// change can move them.
struct Watched {
    const char *table;
    QString client;
    QList<int> parts;
    const char *columns;   // empty: inserts only
};

QList<Watched> watched()
{
    // Lines count only on a completed order: a line of any other order moves
    // nothing, and no client is named for it.
    const QString completed = QString::number(int(OrderState::Executed));
    const QString completedOrderOf =
        "(select kod_sclient from ZPLAN where kod = %1.kod_zplan and zakaztype = " + completed + ")";
    return {
        {"SKASSA", "%1.kod_sclient", {1}, "kod_sclient, KassaSumma"},
        {"ABONEMENTCLIENT", "%1.kod_sclient", {0}, "kod_sclient, abonementcount, abonementdiscount"},
        {"ABONEMENTCLIENTSERVICE", "(select kod_sclient from ABONEMENTCLIENT where kod = %1.kod_abonementclient)", {0},
         "kod_abonementclient, price"},
        {"ZPLAN", "case when %1.zakaztype = " + completed + " then %1.kod_sclient end",
         {2, 3}, "kod_sclient, zakaztype"},
        {"ZSERVICE", completedOrderOf, {2}, "kod_zplan, price, skidka, zaction, candiscount, ch"},
        {"ZMATERIAL", completedOrderOf, {3}, "kod_zplan, price, materialcount, skidka, ch"},
        // A client row made after its history (a restored or copied salon,
        // a new card whose draft rows moved to it first) starts from it.
        {"SCLIENT", "%1.kod", {0, 1, 2, 3}, ""},
    };
}

QString update(const Watched &w, const QString &clients)
{
    return QStringLiteral("UPDATE SCLIENT SET %1 WHERE kod IN (%2);").arg(assignments(w.parts), clients);
}

QString triggerName(const Watched &w, const char *event = nullptr)
{
    QString name = QStringLiteral("ledger_%1").arg(QString::fromLatin1(w.table).toLower());
    return event ? name + '_' + QLatin1String(event) : name;
}

void installOnServer(Database &db)
{
    for (const Watched &w : watched()) {
        const QString oldClient = w.client.arg("OLD"), newClient = w.client.arg("NEW");
        const QString name = triggerName(w);
        SqlQuery::run(db, QStringLiteral("create or replace function %1() returns trigger language plpgsql as $body$ begin"
                                         " if TG_OP = 'INSERT' then %2"
                                         " elsif TG_OP = 'DELETE' then %3"
                                         " else %4 end if;"
                                         " return null; end $body$")
                              .arg(name, update(w, newClient), update(w, oldClient),
                                   update(w, oldClient + ", " + newClient)));
        SqlQuery::run(db, QStringLiteral("drop trigger if exists %1 on %2").arg(name, QLatin1String(w.table)));
        const QString events = *w.columns ? QStringLiteral("insert or delete or update of %1").arg(QLatin1String(w.columns))
                                          : QStringLiteral("insert");
        SqlQuery::run(db, QStringLiteral("create trigger %1 after %2 on %3 for each row execute function %1()")
                              .arg(name, events, QLatin1String(w.table)));
    }
}

} // namespace

void install(Database &db)
{
    if (Engine::onServer(db)) {
        installOnServer(db);
        return;
    }
    for (const Watched &w : watched()) {
        const auto trigger = [&](const char *event, const QString &on, const QString &clients) {
            SqlQuery::run(db, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(triggerName(w, event)));
            SqlQuery::run(db, QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4 END")
                                  .arg(triggerName(w, event), on, QLatin1String(w.table), update(w, clients)));
        };
        trigger("insert", QStringLiteral("INSERT"), w.client.arg("NEW"));
        if (!*w.columns)
            continue;
        trigger("delete", QStringLiteral("DELETE"), w.client.arg("OLD"));
        trigger("update", QStringLiteral("UPDATE OF %1").arg(QLatin1String(w.columns)),
                w.client.arg("OLD") + ", " + w.client.arg("NEW"));
    }
}

void fill(Database &db)
{
    SqlQuery::run(db, QStringLiteral("UPDATE SCLIENT SET %1").arg(assignments({0, 1, 2, 3})));
}

void suspend(Database &db)
{
    for (const Watched &w : watched()) {
        if (Engine::onServer(db)) {
            SqlQuery::run(db, QStringLiteral("drop trigger if exists %1 on %2").arg(triggerName(w), QLatin1String(w.table)));
            continue;
        }
        for (const char *event : {"insert", "delete", "update"})
            SqlQuery::run(db, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(triggerName(w, event)));
    }
}

void resume(Database &db)
{
    install(db);
    fill(db);
}

QList<Difference> differences(const Database &db)
{
    QStringList columns;
    for (int part = 0; part < PartCount; ++part)
        columns << QStringLiteral("%1 as stored%2, %3 as history%2")
                       .arg(QLatin1String(Columns[part]))
                       .arg(part)
                       .arg(history(part, QStringLiteral("SCLIENT.kod")));
    SqlQuery read(db, QStringLiteral("select kod, CLIENTFIO, %1 from SCLIENT order by kod").arg(columns.join(", ")));
    read.exec();
    QList<Difference> found;
    while (read.next()) {
        Money stored, worked;
        bool differ = false;
        for (int part = 0; part < PartCount; ++part) {
            const QVariant s = read.value(QStringLiteral("stored%1").arg(part));
            const QVariant h = read.value(QStringLiteral("history%1").arg(part));
            const Money storedPart = Money::fromUnits(s.toLongLong()), historyPart = Money::fromUnits(h.toLongLong());
            differ = differ || s.isNull() != h.isNull() || storedPart != historyPart;
            // Cash less the three charges.
            stored = part == 1 ? stored + storedPart : stored - storedPart;
            worked = part == 1 ? worked + historyPart : worked - historyPart;
        }
        if (differ)
            found.append({read.value("kod").toLongLong(), read.value("CLIENTFIO").toString(), stored, worked});
    }
    return found;
}

} // namespace ClientLedger
