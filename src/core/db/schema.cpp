#include "core/db/engine.h"
#include "core/db/engine_sql.h"
#include "core/db/schema.h"
#include "core/db/schema_state.h"

#include "core/db/audit_log.h"
#include "core/db/client_ledger.h"
#include "core/db/closed_cash_days.h"
#include "core/db/database.h"
#include "core/db/pg_dialect.h"
#include "core/db/salon_check.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"

#include <functional>

namespace Schema {

namespace {

// On a server each kind has its own type (date, timestamp, bigint money...)
// and keys come from identity columns.
QString serverColumnSql(const ColumnDef &c)
{
    QString sql = c.name + QLatin1Char(' ') + PgDialect::columnType(c.kind);
    switch (c.kind) {
    case ColumnKind::YesNo:
        return sql + " NOT NULL DEFAULT " + (c.defaultValue.isEmpty() ? "0" : c.defaultValue);
    case ColumnKind::Number:
    case ColumnKind::Link:
    case ColumnKind::Integer:
    case ColumnKind::Money:
        return sql + " DEFAULT " + (c.defaultValue.isEmpty() ? "0" : c.defaultValue);
    default:
        return sql;
    }
}

QString columnSql(const Database &db, const ColumnDef &c)
{
    if (Engine::onServer(db))
        return serverColumnSql(c);
    switch (c.kind) {
    case ColumnKind::Key:
        return c.name + " INTEGER PRIMARY KEY AUTOINCREMENT";
    case ColumnKind::YesNo:
        return c.name + " INTEGER NOT NULL DEFAULT " + (c.defaultValue.isEmpty() ? "0" : c.defaultValue);
    case ColumnKind::Number:
        return c.name + " REAL DEFAULT " + (c.defaultValue.isEmpty() ? "0" : c.defaultValue);
    case ColumnKind::Link:
    case ColumnKind::Integer:
    case ColumnKind::Money:
        return c.name + " INTEGER DEFAULT " + (c.defaultValue.isEmpty() ? "0" : c.defaultValue);
    case ColumnKind::TimeOfDay:
    case ColumnKind::Duration:
        return c.name + " INTEGER";
    case ColumnKind::Text:
    case ColumnKind::Date:
    case ColumnKind::Moment:
        return c.name + " TEXT";
    }
    return {};
}

void makeTable(Database &db, const TableDef &t)
{
    QStringList columns;
    for (const ColumnDef &c : t.columns)
        if (c.since <= t.since)
            columns << columnSql(db, c);
    SqlQuery::run(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, columns.join(", ")));
    for (const QString &indexed : t.indexes)
        SqlQuery::run(db, QStringLiteral("CREATE INDEX ix_%1_%2 ON %1 (%2)").arg(t.name, indexed));
}

void createTables(Database &db)
{
    for (const TableDef &t : tables())
        if (t.since == 1)
            makeTable(db, t);
}

// What every salon's database starts with: the parameter row, the cash
// articles that order payment, subscription sales and salary payments post
// to, and the day-mark kinds of the timesheet.
void seed(Database &db)
{
    SqlQuery::run(db,
        "INSERT INTO SPARAM (TIMESTART, TIMEEND, TIMEIND, CLIENTNOMER, ZAKAZNOMER, ABONEMENTNOMER, SALARYNOMER,"
        " KO1, KO2, PRNDS, HOUROFDAY, LENGTHKOD, worknomer, umaterialnum)"
        " VALUES (32400, 75600, 900, 0, 0, 0, 0, 0, 0, 0, 8, 6, 0, 0)");

    struct Article { int kod; const char *name; bool income; };
    // Subscription sales post to article 27 by its key.
    const Article articles[] = {
        {0, "Оплата услуг и товаров", true},
        {0, "Прочий приход", true},
        {0, "Оплата труда", false},
        {0, "Закупка товаров", false},
        {0, "Хозяйственные расходы", false},
        {0, "Инкассация", false},
        {27, "Продажа абонементов", true},
    };
    for (const Article &a : articles) {
        SqlQuery insert(db, a.kod ? "INSERT INTO SARTICLE (Kod, ArticleName, ArticleType) VALUES (:kod, :name, :type)"
                                  : "INSERT INTO SARTICLE (ArticleName, ArticleType) VALUES (:name, :type)");
        if (a.kod)
            insert.bind("kod", a.kod);
        insert.bind("name", QString::fromUtf8(a.name)).bind("type", a.income ? 1 : 0).exec();
    }

    // The payroll counts "Б" as sick leave and "О", "К", "Г", "Д" as paid leave.
    const std::pair<const char *, const char *> marks[] = {
        {"О", "Ежегодный основной оплачиваемый отпуск"},
        {"Д", "Ежегодный дополнительный оплачиваемый отпуск"},
        {"К", "Служебная командировка"},
        {"Г", "Выполнение государственных обязанностей"},
        {"Б", "Временная нетрудоспособность"},
        {"Р", "Отпуск по беременности и родам"},
        {"ОЖ", "Отпуск по уходу за ребенком"},
        {"ДО", "Отпуск без сохранения заработной платы"},
        {"У", "Учебный отпуск"},
        {"ПР", "Прогул"},
        {"НН", "Неявка по невыясненным причинам"},
        {"В", "Выходной день"},
    };
    for (const auto &[code, name] : marks)
        SqlQuery::run(db, "INSERT INTO SSMENATYPE (TP, SMENANAME, N) VALUES (:tp, :name, 0)",
                      {{"tp", QString::fromUtf8(code)}, {"name", QString::fromUtf8(name)}});
}

// Positions of the rights string (see rights.cpp), fixed once released.
constexpr int UserDirectoryRights = 45;   // fmSpravkaUser: PravaAdd, PravaEdit, PravaDelete
constexpr int AuditLogRight = 63;         // fmMain.ZurnalIzmeneniyPrava
constexpr int ReopenCashDayRight = 64;    // fmMain.KassaPravaReopenDay

// A new right goes to the salon's administrators: the users who manage
// users, and so could give it to themselves anyway.
void grantToAdministrators(Database &db, int position)
{
    SqlQuery users(db, "select Kod, PRAVA from SUSER");
    users.exec();
    QList<std::pair<qint64, QString>> granted;
    while (users.next()) {
        QString prava = users.value("PRAVA").toString();
        if (prava.mid(UserDirectoryRights - 1, 3) != QLatin1String("111"))
            continue;
        if (prava.size() < position)
            prava = prava.leftJustified(position, QLatin1Char('0'));
        prava[position - 1] = QLatin1Char('1');
        granted.append({users.value("Kod").toLongLong(), prava});
    }
    for (const auto &[kod, prava] : granted)
        SqlQuery::run(db, "update SUSER set PRAVA = :p where Kod = :k", {{"p", prava}, {"k", kod}});
}

// Each step takes the file from version N to N + 1. Steps are never edited
// once released: a change of the schema is a new step at the end, and a
// column it adds is described in tables() with its `since` version and
// added here with "ALTER TABLE ... ADD COLUMN".
const std::function<void(Database &)> steps[] = {
    [](Database &db) {
        createTables(db);
        seed(db);
    },
    // Payroll and the work list look up an employee's schedule entry of one
    // day for every order.
    [](Database &db) { SqlQuery::run(db, "CREATE INDEX ix_SSMENA_kod_swork_smenaday ON SSMENA (kod_swork, smenaday)"); },
    // The pieces written off each delivery, summed from the index alone.
    [](Database &db) {
        SqlQuery::run(db, "CREATE INDEX ix_UMATERIAL_kod_umaterial_materialcount ON UMATERIAL (kod_umaterial, materialcount)");
    },
    // Every client's cash total for the balances, summed from the index alone
    // in client order instead of sorting a million cash rows.
    [](Database &db) {
        SqlQuery::run(db, "CREATE INDEX ix_SKASSA_kod_sclient_KassaSumma ON SKASSA (kod_sclient, KassaSumma)");
    },
    // A master's work done in a period reads that master's orders of those
    // days only, whatever the length of the salon's history.
    [](Database &db) { SqlQuery::run(db, "CREATE INDEX ix_ZPLAN_kod_swork_dt ON ZPLAN (kod_swork, dt)"); },
    // A client's number is looked up: a new client's against the others'
    // (each of the demo's 50,000 clients scanned all before it) and by the
    // order editor finding a client by number.
    [](Database &db) { SqlQuery::run(db, "CREATE INDEX ix_SCLIENT_CLIENTKOD ON SCLIENT (CLIENTKOD)"); },
    // Each client's balance kept on the client's row and moved by the
    // database with every write, instead of re-added from the client's whole
    // history by every list and by the appointment book; filled once here
    // (about 1.5 s of CPU for the ten-year salon's 50,000 clients). There the
    // book's busiest day fell from 18 to 0.4 ms of CPU and dbClients from
    // 449 to 140 ms, which is now a read of the client rows alone.
    [](Database &db) {
        for (const char *column : ClientLedger::Columns)
            SqlQuery::run(db, "ALTER TABLE SCLIENT ADD COLUMN " + columnSql(db, *Schema::column("SCLIENT", column)));
        ClientLedger::install(db);
        ClientLedger::fill(db);
    },
    // The change log: the window lists it by period, the command line and
    // a record's history by table and key.
    [](Database &db) {
        createTable(db, QStringLiteral("AUDITLOG"));
        SqlQuery::run(db, "CREATE INDEX ix_AUDITLOG_moment ON AUDITLOG (moment)");
        SqlQuery::run(db, "CREATE INDEX ix_AUDITLOG_tablename_recordkod ON AUDITLOG (tablename, recordkod)");
        grantToAdministrators(db, AuditLogRight);
    },
    // The closed days of the cash desk, and the lock they put on the cash
    // of their day and every day before: the database itself refuses the
    // change, whichever command or program writes.
    [](Database &db) {
        createTable(db, "KASSADAY");
        ClosedCashDays::lock(db);
        grantToAdministrators(db, ReopenCashDayRight);
    },
    // Receipts and write-offs share UMATERIAL, a salon's write-offs
    // outnumbering its receipts forty to one: the stock and the receipts
    // list read the receipts alone, and the write-offs list reads its rows
    // in date order, without a pass over the other kind.
    [](Database &db) { SqlQuery::run(db, "CREATE INDEX ix_UMATERIAL_spisanie_dt ON UMATERIAL (spisanie, dt)"); },
    // The salon's online booking page: the services and masters it offers,
    // its settings, and the bookings it made.
    [](Database &db) {
        for (const char *table : {"SSERVICE", "SWORK"})
            SqlQuery::run(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN ").arg(QLatin1String(table))
                                  + columnSql(db, *Schema::column(table, "ONLINE")));
        createTable(db, "ONLINEPARAM");
        createTable(db, "ONLINEBOOKING");
    },
    // A recurring booking: each of its orders names the series and its
    // place in it, so that cancelling "this and the following" finds the
    // others by the series' index rather than by the client's history.
    [](Database &db) {
        for (const char *column : {"kod_seria", "serianomer", "seriacount"})
            SqlQuery::run(db, "ALTER TABLE ZPLAN ADD COLUMN " + columnSql(db, *Schema::column("ZPLAN", column)));
        SqlQuery::run(db, "CREATE INDEX ix_ZPLAN_kod_seria ON ZPLAN (kod_seria)");
    },
    // The booking page finds a client by the last ten digits of either
    // phone, among the ten-year salon's 50,000 cards, through an index on
    // the digits each phone holds.
    [](Database &db) {
        for (const char *column : {"CLIENTTEL", "CLIENTTEL2"})
            SqlQuery::run(db, QStringLiteral("CREATE INDEX ix_SCLIENT_%1_digits ON SCLIENT ((%2))")
                                  .arg(QLatin1String(column), Engine::phoneDigits(db, column)));
    },
    // The reminders of next day's bookings: told by phone, or sent
    // through the salon's SMS gateway with its answer.
    [](Database &db) { createTable(db, "REMINDER"); },
};

} // namespace

void createTable(Database &db, const QString &name)
{
    const TableDef *t = table(name);
    if (!t)
        throw DbError(QStringLiteral("Нет описания таблицы %1").arg(name));
    makeTable(db, *t);
}

int currentVersion()
{
    return int(std::size(steps));
}

namespace {

void refuseNewer(const Database &db, int version)
{
    if (version > currentVersion())
        throw DomainError(QStringLiteral("База данных %1 создана более новой версией программы (версия %2, "
                                         "эта программа знает версию %3). Обновите программу.")
                              .arg(db.filePath())
                              .arg(version)
                              .arg(currentVersion()));
}

// A server keeps the version in a one-row table of its own; a file in its
// header.
constexpr const char *VersionTable = "tavrenix_version";

int tableCount(const Database &db)
{
    return SqlQuery::scalar(db, Engine::onServer(db) ? "select count(*) from information_schema.tables"
                                                " where table_schema = current_schema()"
                                              : "select count(*) from sqlite_master")
        .toInt();
}

} // namespace

int version(const Database &db)
{
    if (!Engine::onServer(db))
        return SqlQuery::scalar(db, "PRAGMA user_version").toInt();
    if (SqlQuery::scalar(db, "select to_regclass(:t)", {{"t", QLatin1String(VersionTable)}}).isNull())
        return 0;
    return SqlQuery::scalar(db, QStringLiteral("select version from %1").arg(QLatin1String(VersionTable))).toInt();
}

namespace {

int versionOf(const Database &db)
{
    return version(db);
}

void setVersion(Database &db, int version)
{
    if (!Engine::onServer(db)) {
        SqlQuery::run(db, QStringLiteral("PRAGMA user_version=%1").arg(version));
        return;
    }
    SqlQuery::run(db, QStringLiteral("create table if not exists %1 (version integer not null)").arg(QLatin1String(VersionTable)));
    SqlQuery::run(db, QStringLiteral("delete from %1").arg(QLatin1String(VersionTable)));
    SqlQuery::run(db, QStringLiteral("insert into %1 (version) values (:v)").arg(QLatin1String(VersionTable)),
                  {{"v", version}});
}

void applySteps(Database &db, int from)
{
    for (int step = from; step < currentVersion(); ++step)
        steps[step](db);
    continueKeys(db);
    AuditLog::installServerTriggers(db);
    setVersion(db, currentVersion());
    // The file says whose it is, so that no other program's database is
    // ever taken for a salon, nor a salon for another program's.
    if (!Engine::onServer(db))
        SqlQuery::run(db, QStringLiteral("PRAGMA application_id=%1").arg(SalonCheck::ApplicationId));
}

} // namespace

void continueKeys(Database &db)
{
    if (!Engine::onServer(db))
        return;
    for (const TableDef &t : tables())
        for (const ColumnDef &c : t.columns)
            if (c.kind == ColumnKind::Key)
                SqlQuery::run(db, QStringLiteral("select setval(pg_get_serial_sequence('%1', '%2'),"
                                                 " COALESCE((select max(%2) from %1), 0) + 1, false)")
                                      .arg(t.name.toLower(), c.name.toLower()));
}

void create(Database &db)
{
    Transaction transaction(db);
    if (versionOf(db) != 0 || tableCount(db) > 0)
        throw DomainError(QStringLiteral("Файл %1 уже содержит базу данных.").arg(db.filePath()));
    applySteps(db, 0);
    transaction.commit();
    AuditLog::prepare(db);
}

void migrate(Database &db)
{
    int version = versionOf(db);
    // A file no salon was ever made in (an empty file, another program's
    // database): upgrading it would make a salon without a user.
    if (!SalonCheck::recognised(db))
        throw DomainError(SalonCheck::notASalon(db.filePath()));
    refuseNewer(db, version);
    // A salon made before files carried their mark gets it as an upgrade
    // does, even at this version.
    if (version == currentVersion() && SalonCheck::marked(db))
        return;
    if (db.readOnly()) {
        // Without its mark a salon still reads; the mark waits for a start that may write.
        if (version == currentVersion())
            return;
        throw DomainError(QStringLiteral("База данных %1 открыта только для чтения, а её нужно обновить до версии %2.")
                              .arg(db.filePath())
                              .arg(currentVersion()));
    }
    Transaction transaction(db);
    // Read again under the write lock: another copy of the program may have
    // upgraded the file meanwhile, and its steps must not run twice.
    version = versionOf(db);
    refuseNewer(db, version);
    AuditLog::withdraw(db);
    applySteps(db, version);
    transaction.commit();
    // The connection's triggers follow the tables the steps changed.
    AuditLog::prepare(db);
}

} // namespace Schema
