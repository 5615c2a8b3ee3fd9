/*
 * Records every write to the salon's tables in AUDITLOG, in one of two ways depending on where the
 * data lives. In a file, prepare() builds per-connection temporary triggers from the columns the
 * file really has, and they read a one-row temporary session table. On a server,
 * installServerTriggers() attaches one plpgsql function to each table, and it reads session
 * settings instead. setUser, setMoment and setRecording write whichever of these the connection
 * uses, and Pause switches recording off for a scope. read() filters the log and turns each row's
 * JSON back into typed values through the schema, which json() and shown() then present.
 */
#include "core/db/audit_log.h"

#include "core/date_time.h"
#include "core/db/database.h"
#include "core/db/dataset_json.h"
#include "core/db/engine.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace AuditLog {

namespace {

constexpr const char *LogTable = "AUDITLOG";
// A file's session: one row per connection, in the connection's own
// temporary schema, which the connection's triggers read.
constexpr const char *Session = "temp.tavrenix_audit";

// The columns whose values never enter the log: secrets kept as hashes.
bool hidden(const QString &table, const QString &column)
{
    // Both names are matched case-insensitively, so a file's or server's spelling of the table or
    // column still hits.
    auto is = [&](const char *t, const char *c) {
        return table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0;
    };
    return is("SUSER", "PASS") || is("ONLINEBOOKING", "TokenHash");
}

QString keyColumn(const TableDef &table)
{
    for (const ColumnDef &c : table.columns)
        if (c.kind == ColumnKind::Key)
            return c.name;
    return {};
}

// The tables the log covers: every salon table but the log itself.
bool logged(const TableDef &table)
{
    // A table with no Key column is also left out, because every log row needs the row's key for
    // recordkod.
    return table.name.compare(QLatin1String(LogTable), Qt::CaseInsensitive) != 0 && !keyColumn(table).isEmpty();
}

QString workstation()
{
    return QSysInfo::machineHostName();
}

// ---- A file: triggers of the connection ----

bool fileHasLog(const Database &db)
{
    // lower(name) lets the log table match whatever case the file created it in.
    return !SqlQuery::scalar(db, "select 1 from sqlite_master where type = 'table' and lower(name) = 'auditlog'").isNull();
}

// The columns a table has in the file, which may be fewer than the schema
// names before an upgrade.
QStringList fileColumns(const Database &db, const QString &table)
{
    QStringList names;
    SqlQuery query(db, "select name from pragma_table_info(:t)");
    query.bind("t", table).exec();
    while (query.next())
        names << query.value("name").toString();
    return names;
}

QString quoted(const QString &text)
{
    // Makes an SQL string literal by doubling inner quotes: O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The changed columns of one row as {"COLUMN": [before, after]}: every
// column set (insert), every column held (delete), or those that differ.
QString changesSql(const QString &table, const QString &key, const QStringList &columns, const QString &action)
{
    QStringList parts;
    for (const QString &c : columns) {
        // The key is left out because the log row already carries it in recordkod.
        if (c.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        const QString name = quoted(c);
        const QString before = action == QLatin1String("insert") ? QStringLiteral("NULL") : QStringLiteral("OLD.") + c;
        const QString after = action == QLatin1String("delete") ? QStringLiteral("NULL") : QStringLiteral("NEW.") + c;
        // IS NOT treats NULL as a comparable value, so NULL to 5 counts as a change. For insert
        // and delete, a column that is NULL on the one side present is skipped.
        const QString differs = action == QLatin1String("update") ? QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(c)
                                                                  : QStringLiteral("%1 IS NOT NULL").arg(action == QLatin1String("insert") ? after : before);
        // A hidden column still shows up as changed, but with the literal [null,null] in place of
        // its values.
        const QString value = hidden(table, c) ? QStringLiteral("'[null,null]'") : QStringLiteral("json_array(%1, %2)").arg(before, after);
        // For an update of PRICE this yields SELECT 'PRICE' AS n, json_array(OLD.PRICE, NEW.PRICE)
        // AS v WHERE OLD.PRICE IS NOT NEW.PRICE.
        parts << QStringLiteral("SELECT %1 AS n, %2 AS v WHERE %3").arg(name, value, differs);
    }
    // With no column besides the key there is nothing to select from, so the empty object is
    // written directly.
    if (parts.isEmpty())
        return QStringLiteral("'{}'");
    // json(v) keeps each value a JSON array rather than a quoted string. When no branch yields a
    // row, the group comes out as '{}', which the update trigger's filter then rejects.
    return QStringLiteral("(SELECT json_group_object(n, json(v)) FROM (%1))").arg(parts.join(QStringLiteral(" UNION ALL ")));
}

void makeFileTriggers(Database &db, const TableDef &table)
{
    // Columns come from the file, not the schema, so a file not yet upgraded gets triggers that
    // name only columns it has. An empty list means the file has no such table.
    const QStringList columns = fileColumns(db, table.name);
    if (columns.isEmpty())
        return;
    const QString key = keyColumn(table);
    for (const QString &action : {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete")}) {
        const QString name = QStringLiteral("tavrenix_audit_%1_%2").arg(table.name, action);
        // Dropping first lets a repeated prepare() after a schema change replace the trigger
        // instead of failing on its name.
        SqlQuery::run(db, QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(name));
        const QString row = action == QLatin1String("delete") ? QStringLiteral("OLD.") : QStringLiteral("NEW.");
        // An update that changed nothing leaves nothing to record.
        const QString anything = action == QLatin1String("update") ? QStringLiteral(" AND c.changes <> '{}'") : QString();
        // The cross join with the session table means nothing is logged if the session row is
        // missing or recording is not 1. The session's moment overrides the local clock when set.
        SqlQuery::run(db, QStringLiteral(
            "CREATE TEMP TRIGGER %1 AFTER %2 ON main.%3 BEGIN "
            "INSERT INTO AUDITLOG (moment, username, workstation, tablename, recordkod, action, changes) "
            "SELECT COALESCE(s.moment, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')), s.username, s.workstation, "
            "%4, %5%6, '%7', c.changes FROM %8 s, (SELECT %9 AS changes) c WHERE s.recording = 1%10; END")
            .arg(name, action.toUpper(), table.name, quoted(table.name), row, key, action, QLatin1String(Session),
                 changesSql(table.name, key, columns, action), anything));
    }
}

// ---- A server: triggers kept in the database ----

// One function serves every table: the row's columns come as JSON, so a
// column a later step adds is recorded without remaking anything. Its
// arguments: the table as the schema spells it, its key column and the
// column whose values are never copied ('' for none). The session's
// settings name who writes; 'off' in tavrenix.audit_off pauses it.
constexpr const char *ServerFunction = R"(
CREATE OR REPLACE FUNCTION tavrenix_audit() RETURNS trigger LANGUAGE plpgsql AS $f$
DECLARE
    o jsonb;
    n jsonb;
    ch jsonb;
BEGIN
    IF COALESCE(current_setting('tavrenix.audit_off', true), '') = 'on' THEN
        RETURN NULL;
    END IF;
    IF TG_OP <> 'INSERT' THEN o := to_jsonb(OLD); END IF;
    IF TG_OP <> 'DELETE' THEN n := to_jsonb(NEW); END IF;
    SELECT jsonb_object_agg(k, CASE WHEN k = TG_ARGV[2] THEN '[null,null]'::jsonb
                                    ELSE jsonb_build_array(COALESCE(o -> k, 'null'::jsonb), COALESCE(n -> k, 'null'::jsonb)) END)
      INTO ch
      FROM jsonb_object_keys(COALESCE(n, o)) AS k
     WHERE k <> TG_ARGV[1] AND COALESCE(o -> k, 'null'::jsonb) IS DISTINCT FROM COALESCE(n -> k, 'null'::jsonb);
    IF ch IS NULL THEN
        IF TG_OP = 'UPDATE' THEN RETURN NULL; END IF;
        ch := '{}'::jsonb;
    END IF;
    INSERT INTO auditlog (moment, username, workstation, tablename, recordkod, action, changes)
    VALUES (COALESCE(NULLIF(current_setting('tavrenix.audit_moment', true), '')::timestamp,
                     date_trunc('second', clock_timestamp())::timestamp),
            NULLIF(current_setting('tavrenix.audit_user', true), ''),
            NULLIF(current_setting('tavrenix.audit_workstation', true), ''),
            TG_ARGV[0], (COALESCE(n, o) ->> TG_ARGV[1])::bigint, lower(TG_OP), ch::text);
    RETURN NULL;
END
$f$)";

void setServer(const Database &db, const char *name, const QString &value)
{
    // The false argument keeps the setting for the whole session rather than only the current
    // transaction.
    SqlQuery::run(db, "select set_config(:name, :value, false)", {{"name", QLatin1String(name)}, {"value", value}});
}

// ---- Reading ----

QVariant storedValue(const QJsonValue &value, ColumnKind kind)
{
    // A JSON null or missing value becomes an invalid QVariant, which DatasetJson then prints as
    // none.
    if (value.isNull() || value.isUndefined())
        return {};
    switch (kind) {
    case ColumnKind::Key:
    case ColumnKind::Link:
    case ColumnKind::Integer:
    case ColumnKind::TimeOfDay:
    case ColumnKind::Duration:
        // Integers may arrive as JSON strings or as numbers, so both forms are converted to
        // qint64.
        return value.isString() ? value.toString().toLongLong() : qint64(value.toDouble());
    case ColumnKind::Money:
        return QVariant::fromValue(Money::fromUnits(value.isString() ? value.toString().toLongLong() : qint64(value.toDouble())));
    case ColumnKind::Number:
        return value.isString() ? value.toString().toDouble() : value.toDouble();
    case ColumnKind::YesNo:
        // A yes/no column may be logged as a JSON bool or as a 0/1 number; any non-zero number
        // reads as yes.
        return value.isBool() ? value.toBool() : value.toDouble() != 0;
    case ColumnKind::Text:
        return value.isString() ? value.toString() : value.toVariant().toString();
    case ColumnKind::Date:
        // Only the first ten characters are used, dropping any time part that follows the date.
        return DateTime::dateFrom(value.toString().left(10));
    case ColumnKind::Moment:
        // The server writes a moment with a T between date and time.
        return DateTime::momentFrom(QString(value.toString()).replace(QLatin1Char('T'), QLatin1Char(' ')));
    }
    return {};
}

QList<Change> changesOf(const TableDef *table, const QString &text)
{
    // Text that is not a JSON object parses to an empty object, giving no changes.
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    QList<Change> changes;
    auto add = [&](const QString &column, ColumnKind kind, const QJsonValue &pair) {
        const QJsonArray values = pair.toArray();
        Change change;
        change.column = column;
        // The hidden check is repeated here so the entry is marked hidden rather than showing the
        // two nulls as values.
        if (table && hidden(table->name, column)) {
            change.hidden = true;
        } else {
            change.before = DatasetJson::value(storedValue(values.at(0), kind), kind);
            change.after = DatasetJson::value(storedValue(values.at(1), kind), kind);
        }
        changes << change;
    };
    // Without a schema table every column is read as text, in the order the QJsonObject iterates.
    if (!table) {
        for (auto i = object.begin(); i != object.end(); ++i)
            add(i.key(), ColumnKind::Text, i.value());
        return changes;
    }
    // In the table's order, under the schema's spelling; a column the
    // schema no longer has keeps the log's.
    QStringList seen;
    // The outer loop over the schema keeps the table's column order. The case-insensitive match
    // pairs lower-case server keys with the schema's spelling.
    for (const ColumnDef &c : table->columns)
        for (auto i = object.begin(); i != object.end(); ++i)
            if (i.key().compare(c.name, Qt::CaseInsensitive) == 0) {
                add(c.name, c.kind, i.value());
                // The log's own spelling is remembered, because the leftover pass below compares
                // keys as the log wrote them.
                seen << i.key();
            }
    for (auto i = object.begin(); i != object.end(); ++i)
        if (!seen.contains(i.key()))
            add(i.key(), ColumnKind::Text, i.value());
    return changes;
}

} // namespace

QString onlineBookingUser()
{
    return QStringLiteral("Онлайн-запись");
}

QString systemUser()
{
    // The environment is tried first, then the password entry for the effective user id, and "?"
    // when both fail.
    for (const char *name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString user = qEnvironmentVariable(name);
        if (!user.isEmpty())
            return user;
    }
    if (const passwd *entry = getpwuid(geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QStringLiteral("?");
}

void prepare(Database &db)
{
    // A read-only connection never writes, so it needs neither session nor triggers.
    if (db.readOnly())
        return;
    // On a server only session settings are needed; its triggers are kept in the database by
    // installServerTriggers().
    if (Engine::onServer(db)) {
        setServer(db, "tavrenix.audit_user", systemUser());
        setServer(db, "tavrenix.audit_workstation", workstation());
        return;
    }
    SqlQuery::run(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tavrenix_audit"
                                     " (username TEXT, workstation TEXT, moment TEXT, recording INTEGER NOT NULL)"));
    // The row is inserted only when the table is empty. This way a second prepare() after a schema
    // change keeps the user, moment and recording flag already set.
    if (SqlQuery::scalar(db, QStringLiteral("select count(*) from %1").arg(QLatin1String(Session))).toInt() == 0)
        SqlQuery::run(db, QStringLiteral("insert into %1 (username, workstation, recording) values (:u, :w, 1)").arg(QLatin1String(Session)),
                      {{"u", systemUser()}, {"w", workstation()}});
    // Without AUDITLOG in the file, triggers would insert into a missing table. So the connection
    // gets its session but no triggers.
    if (!fileHasLog(db))
        return;
    for (const TableDef &table : Schema::tables())
        if (logged(table))
            makeFileTriggers(db, table);
}

void withdraw(Database &db)
{
    if (Engine::onServer(db) || db.readOnly())
        return;
    QStringList names;
    // The names are gathered in full first, and dropping begins only once the query has been read
    // to its end.
    SqlQuery query(db, "select name from sqlite_temp_master where type = 'trigger' and name like 'tavrenix_audit_%'");
    query.exec();
    while (query.next())
        names << query.value("name").toString();
    for (const QString &name : names)
        SqlQuery::run(db, QStringLiteral("DROP TRIGGER temp.%1").arg(name));
}

void installServerTriggers(Database &db)
{
    if (!Engine::onServer(db))
        return;
    // The function is created before any trigger, since each trigger's EXECUTE FUNCTION names it.
    SqlQuery::run(db, QString::fromLatin1(ServerFunction));
    for (const TableDef &table : Schema::tables()) {
        // Names are lower-cased to match PostgreSQL's folding of unquoted identifiers. to_regclass
        // returns null for a table the server lacks, which is skipped.
        if (!logged(table) || SqlQuery::scalar(db, "select to_regclass(:t)", {{"t", table.name.toLower()}}).isNull())
            continue;
        const auto secret = std::find_if(table.columns.cbegin(), table.columns.cend(), [&](const ColumnDef &c) {
            return hidden(table.name, c.name);
        });
        const QString hiddenColumn = secret != table.columns.cend() ? secret->name.toLower() : QString();
        // One trigger name serves every table, since PostgreSQL scopes trigger names to their
        // table. The arguments fill TG_ARGV[0..2]: the schema's table name, the key column and the
        // hidden column.
        SqlQuery::run(db, QStringLiteral("CREATE OR REPLACE TRIGGER tavrenix_audit AFTER INSERT OR UPDATE OR DELETE ON %1"
                                         " FOR EACH ROW EXECUTE FUNCTION tavrenix_audit(%2, %3, %4)")
                              .arg(table.name.toLower(), quoted(table.name), quoted(keyColumn(table).toLower()), quoted(hiddenColumn)));
    }
}

void setUser(Database &db, const QString &user)
{
    if (Engine::onServer(db))
        setServer(db, "tavrenix.audit_user", user);
    else if (!db.readOnly())
        SqlQuery::run(db, QStringLiteral("update %1 set username = :u").arg(QLatin1String(Session)), {{"u", user}});
}

void setMoment(Database &db, const QDateTime &moment)
{
    // For a file, a null moment lets the trigger's COALESCE fall back to the local clock. For a
    // server, an empty setting does the same through NULLIF.
    const QVariant value = DateTime::momentValue(moment);
    if (Engine::onServer(db))
        setServer(db, "tavrenix.audit_moment", value.toString());
    else if (!db.readOnly())
        SqlQuery::run(db, QStringLiteral("update %1 set moment = :m").arg(QLatin1String(Session)), {{"m", value}});
}

void setRecording(Database &db, bool on)
{
    // The server function pauses only when the setting equals 'on'; an empty value resumes
    // recording.
    if (Engine::onServer(db))
        setServer(db, "tavrenix.audit_off", on ? QStringLiteral("") : QStringLiteral("on"));
    else if (!db.readOnly())
        SqlQuery::run(db, QStringLiteral("update %1 set recording = :r").arg(QLatin1String(Session)), {{"r", on ? 1 : 0}});
}

Pause::Pause(Database &db)
    : m_db(db)
{
    // Recording stays off until the destructor turns it back on. Two nested Pauses therefore
    // resume at the inner one's end.
    setRecording(m_db, false);
}

Pause::~Pause()
{
    // A destructor must not throw, so a dead connection's DbError is swallowed here.
    try {
        setRecording(m_db, true);
    } catch (const DbError &) {
        // The connection is gone; nothing more is written through it.
    }
}

QList<Entry> read(const Database &db, const Filter &filter)
{
    QStringList where;
    QString table;
    if (!filter.table.isEmpty()) {
        // The filter's table is resolved through the schema, so the query compares against the
        // schema's spelling, as the triggers write it.
        const TableDef *def = Schema::table(filter.table);
        if (!def || !logged(*def))
            throw DomainError(QStringLiteral("В базе салона нет таблицы %1.").arg(filter.table));
        table = def->name;
        where << QStringLiteral("tablename = :table");
    }
    if (filter.from.isValid())
        where << QStringLiteral("moment >= :from");
    // The end date is inclusive: a to of 5 March binds as moment < 6 March 00:00.
    if (filter.to.isValid())
        where << QStringLiteral("moment < :after");
    if (filter.key)
        where << QStringLiteral("recordkod = :key");
    if (!filter.user.isEmpty())
        where << QStringLiteral("username = :user");
    // kod breaks ties between entries written within the same second.
    const QString order = filter.newestFirst ? QStringLiteral("desc") : QStringLiteral("asc");
    SqlQuery query(db, QStringLiteral("select kod, moment, username, workstation, tablename, recordkod, action, changes from AUDITLOG%1"
                                      " order by moment %2, kod %2")
                           .arg(where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and ")), order));
    if (!table.isEmpty())
        query.bind("table", table);
    if (filter.from.isValid())
        query.bind("from", DateTime::momentValue(QDateTime(filter.from, QTime(0, 0))));
    if (filter.to.isValid())
        query.bind("after", DateTime::momentValue(QDateTime(filter.to.addDays(1), QTime(0, 0))));
    if (filter.key)
        query.bind("key", *filter.key);
    if (!filter.user.isEmpty())
        query.bind("user", filter.user);
    query.exec();
    const int kod = query.indexOf("kod"), moment = query.indexOf("moment"), user = query.indexOf("username"),
              station = query.indexOf("workstation"), name = query.indexOf("tablename"), key = query.indexOf("recordkod"),
              action = query.indexOf("action"), changes = query.indexOf("changes");
    QList<Entry> entries;
    while (query.next()) {
        Entry e;
        e.kod = query.value(kod).toLongLong();
        e.moment = DateTime::momentFrom(query.value(moment));
        e.user = query.value(user).toString();
        e.workstation = query.value(station).toString();
        // A table the schema no longer knows keeps the log's name, and its changes are read as
        // text.
        const TableDef *def = Schema::table(query.value(name).toString());
        e.table = def ? def->name : query.value(name).toString();
        e.key = query.value(key).toLongLong();
        e.action = query.value(action).toString();
        e.changes = changesOf(def, query.value(changes).toString());
        entries << e;
    }
    return entries;
}

QStringList users(const Database &db)
{
    QStringList names;
    // Rows with no username are excluded, so a write logged without a user never appears in the
    // list.
    SqlQuery query(db, "select distinct username from AUDITLOG where username is not null order by username");
    query.exec();
    while (query.next())
        names << query.value("username").toString();
    return names;
}

QJsonObject json(const Entry &entry)
{
    QJsonObject changes;
    for (const Change &c : entry.changes)
        changes.insert(c.column, QJsonArray{c.before, c.after});
    return QJsonObject{{"moment", DateTime::momentText(entry.moment)},
                       {"user", entry.user},
                       {"workstation", entry.workstation},
                       {"table", entry.table},
                       {"key", entry.key},
                       {"action", entry.action},
                       {"changes", changes}};
}

QString shown(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("—");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("да") : QStringLiteral("нет");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers print without a fraction. 2.5 becomes "2.5000", has its zeros trimmed to
        // "2.5", and shows as "2,5".
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        QString text = QString::number(d, 'f', 4);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        return text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case QJsonValue::String:
        // An empty string is shown as «» so it differs from a null's dash.
        return value.toString().isEmpty() ? QStringLiteral("«»") : value.toString();
    default:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
}

} // namespace AuditLog
