/*
 * Implements the audit command: optional filters come from the options, the log is read through
 * AuditLog from a database opened read-only at the current schema, and the entries are written to
 * standard output as JSON. The JSON is assembled by hand so that each entry's keys and changes
 * keep a fixed order, which a QJsonObject would sort.
 */
#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/db/audit_log.h"
#include "core/db/database.h"
#include "core/errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

QByteArray compact(const QJsonValue &value)
{
    // Wrapping in a one-element array lets any value, whether string, number or null, go through
    // toJson, and the brackets are then cut: "abc" gives ["abc"], then "abc".
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Keys in the order of the contract, changes in the table's column order
// (Qt's JSON objects would sort both).
QByteArray entryJson(const AuditLog::Entry &e)
{
    const QJsonObject object = AuditLog::json(e);
    QByteArray changes;
    for (const AuditLog::Change &c : e.changes)
        changes += (changes.isEmpty() ? "" : ", ") + compact(c.column) + ": " + compact(QJsonArray{c.before, c.after});
    QByteArray out = "{";
    for (const char *key : {"moment", "user", "workstation", "table", "key", "action"})
        out += QByteArray("\"") + key + "\": " + compact(object.value(QLatin1String(key))) + ", ";
    return out + "\"changes\": {" + changes + "}}";
}

QDate optionalDate(const CliArgs &args, const QString &option)
{
    // An absent option gives an invalid date, meaning no bound; a given but malformed one still
    // throws from date().
    return args.has(option) ? args.date(option) : QDate();
}

// The change log, oldest first.
int audit(const CliArgs &args)
{
    if (!args.has("json"))
        throw DomainError(QStringLiteral("Журнал изменений выводится только в JSON: --json"));
    AuditLog::Filter filter;
    filter.from = optionalDate(args, QStringLiteral("from"));
    filter.to = optionalDate(args, QStringLiteral("to"));
    if (filter.from.isValid() && filter.to.isValid())
        refuseReversedPeriod(filter.from, QStringLiteral("--from"), filter.to, QStringLiteral("--to"));
    filter.table = args.option(QStringLiteral("table"));
    filter.user = args.option(QStringLiteral("user"));
    if (args.has("key")) {
        bool ok = false;
        // toLongLong fails on anything but a whole number, so a value such as "12a" is refused.
        filter.key = args.option(QStringLiteral("key")).toLongLong(&ok);
        if (!ok)
            throw DomainError(QStringLiteral("Укажите код записи --key числом"));
    }
    // Opened only after every option has been checked, so a mistake in them never touches the
    // file.
    const auto db = args.readCurrent();
    const QList<AuditLog::Entry> entries = AuditLog::read(*db, filter);
    QByteArray text = "{\"rows\": [";
    // The first row is led by a newline and two spaces, each later one by a comma as well; no
    // entries give {"rows": []}.
    for (qsizetype i = 0; i < entries.size(); ++i)
        text += (i ? ",\n  " : "\n  ") + entryJson(entries[i]);
    text += entries.isEmpty() ? "]}\n" : "\n]}\n";
    // Written as raw bytes, so the UTF-8 from toJson reaches stdout unchanged.
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}

} // namespace

CliCommand auditCommand()
{
    return {QStringLiteral("audit"), QStringLiteral("журнал изменений: кто, когда и что менял в базе"),
            {{QStringLiteral("from"), QStringLiteral("с этого дня"), QStringLiteral("YYYY-MM-DD")},
             {QStringLiteral("to"), QStringLiteral("по этот день"), QStringLiteral("YYYY-MM-DD")},
             {QStringLiteral("table"), QStringLiteral("только эта таблица (SCLIENT, ZPLAN, ...)"), QStringLiteral("NAME")},
             {QStringLiteral("key"), QStringLiteral("только запись с этим кодом"), QStringLiteral("N")},
             {QStringLiteral("user"), QStringLiteral("только этот пользователь"), QStringLiteral("NAME")},
             {QStringLiteral("json"), QStringLiteral("вывод в JSON (другого нет)")}},
            {}, {}, audit};
}
