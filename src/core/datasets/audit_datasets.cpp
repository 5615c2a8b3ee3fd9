/*
 * Turns the audit log's entries into the dbAuditLog dataset. Each entry becomes one row: its table
 * and action get captions beside their raw values, and its changes are joined into one text of
 * «caption: before → after» parts. Each value is formatted by its column's kind in the schema.
 * Filters come from the dataset parameters, and the newest entries come first.
 */
#include "core/datasets/audit_datasets.h"

#include "core/db/audit_log.h"
#include "core/db/schema.h"
#include "core/money.h"

#include <QDateTime>
#include <QJsonValue>

namespace AuditLog {

namespace {

// A value as the salon's windows show that kind of field.
QString shownAs(const QJsonValue &value, const ColumnDef *column)
{
    // Without a schema column, or for a null value, the generic text from shown is used.
    if (!column || value.isNull())
        return shown(value);
    switch (column->kind) {
    case ColumnKind::Money:
        // Plain money arrives as a decimal and is scaled to Money's units: 150.5 becomes 1505000
        // units. A money column on a percent scale is shown as the raw number.
        return column->percent == PercentScale::None
                   ? Money::fromUnits(qRound64(value.toDouble() * 10000)).toDisplayString()
                   : shown(value);
    case ColumnKind::Date:
        // An ISO date reads back as dd.MM.yyyy; text that does not parse gives an empty string.
        return QDate::fromString(value.toString(), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"));
    case ColumnKind::Moment:
        // The seconds are dropped on display.
        return QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    default:
        return shown(value);
    }
}

} // namespace

QString changeLine(const QString &table, const Change &change)
{
    const QString caption = columnCaption(table, change.column);
    // A hidden column shows only that it changed, never its values.
    if (change.hidden)
        return QStringLiteral("%1: изменён").arg(caption);
    const ColumnDef *column = Schema::column(table, change.column);
    return QStringLiteral("%1: %2 → %3").arg(caption, shownAs(change.before, column), shownAs(change.after, column));
}

} // namespace AuditLog

namespace {

Dataset dbAuditLog(const Database &db, const DatasetParams &params)
{
    AuditLog::Filter filter;
    filter.from = params.get("dtstart").toDate();
    filter.to = params.get("dtend").toDate();
    filter.user = params.get("username").toString();
    filter.table = params.get("tablename").toString();
    // recordkod filters only when given; a missing key leaves the filter without one instead of
    // looking for key 0.
    if (const QVariant key = params.get("recordkod"); !key.isNull())
        filter.key = key.toLongLong();
    filter.newestFirst = true;

    Dataset rows;
    rows.name = QStringLiteral("dbAuditLog");
    rows.columns = {{"kod", ColumnKind::Key},          {"moment", ColumnKind::Moment},
                    {"username", ColumnKind::Text},    {"workstation", ColumnKind::Text},
                    {"tablename", ColumnKind::Text},   {"calcTable", ColumnKind::Text},
                    {"recordkod", ColumnKind::Integer}, {"action", ColumnKind::Text},
                    {"calcAction", ColumnKind::Text},  {"calcChanges", ColumnKind::Text}};
    for (const AuditLog::Entry &e : AuditLog::read(db, filter)) {
        QStringList changes;
        for (const AuditLog::Change &c : e.changes)
            changes << AuditLog::changeLine(e.table, c);
        // Values follow the column order above; calcTable and calcAction hold the captions beside
        // the raw table and action.
        rows.rows.append({e.kod, e.moment, e.user, e.workstation, e.table, AuditLog::tableCaption(e.table), e.key,
                          e.action, AuditLog::actionCaption(e.action), changes.join(QStringLiteral("; "))});
    }
    return rows;
}

} // namespace

QList<DatasetDef> auditDatasets()
{
    // No period names are given, so this reader takes dtstart and dtend as ordinary parameters by
    // name, not through DatasetParams::period().
    return {{"dbAuditLog",
             {{"dtstart", ColumnKind::Date},
              {"dtend", ColumnKind::Date},
              {"username", ColumnKind::Text},
              {"tablename", ColumnKind::Text},
              {"recordkod", ColumnKind::Integer}},
             dbAuditLog}};
}
