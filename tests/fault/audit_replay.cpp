/*
 * Rebuilds the salon's tables from the AUDITLOG change log and compares the result with the
 * database. snapshot reads every schema table except AUDITLOG into text, keyed by upper-case table
 * name, row key and upper-case column. It leaves out the key column, SUSER.PASS and
 * ONLINEBOOKING.TokenHash. play starts from such a snapshot and applies, in order, each log entry
 * after a given entry number. When the start is known to be complete, it also collects the entries
 * that do not fit the rows. differences takes a fresh snapshot and lists where it disagrees with
 * the played rows. Values from both sides pass through text(), so that a value read from the
 * database and one read from the log's JSON can compare equal.
 */
#include "fault/audit_replay.h"

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace AuditReplay {

namespace {

bool logged(const TableDef &t)
{
    // Every schema table except AUDITLOG is snapshotted and compared.
    return t.name != QLatin1String("AUDITLOG");
}

bool hidden(const QString &table, const QString &column)
{
    // play skips these two columns too, so neither the snapshot nor the played rows ever hold
    // them.
    return (table == QLatin1String("SUSER") && column == QLatin1String("PASS"))
           || (table == QLatin1String("ONLINEBOOKING") && column.compare(QLatin1String("TokenHash"), Qt::CaseInsensitive) == 0);
}

QString keyOf(const TableDef &t)
{
    // Takes the first Key column. It is upper-cased because snapshot compares it against
    // upper-cased column names.
    for (const ColumnDef &c : t.columns)
        if (c.kind == ColumnKind::Key)
            return c.name.toUpper();
    return {};
}

// One text for a value, whichever engine or the log gave it.
QString text(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Whole doubles below 9e15 print as integers, so 150.0 from one side and 150 from the
        // other both give "150". Any other double prints with 17 significant digits.
        return d == std::floor(d) && std::fabs(d) < 9e15 ? QString::number(qint64(d)) : QString::number(d, 'g', 17);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    default: {
        QString s = v.toString();
        // A 19-character ISO date-time such as 2026-03-10T15:00:00 gets a space in place of the T.
        // This matches the QDateTime form above.
        if (s.size() == 19 && s.at(4) == QLatin1Char('-') && s.at(10) == QLatin1Char('T'))
            s[10] = QLatin1Char(' ');
        return s;
    }
    }
}

// The log keeps a real number to 15 digits.
bool same(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    // The tolerance is relative, 1e-9 of the first value, and never smaller than 1e-9 absolute. So
    // 0.1 and 0.1000000000001 match, while 1 and 1.001 do not.
    return okA && okB && std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x));
}

QString rowName(const QString &table, qint64 key)
{
    return table + QLatin1Char(':') + QString::number(key);
}

} // namespace

Tables snapshot(const Database &db)
{
    Tables tables;
    for (const TableDef &t : Schema::tables()) {
        if (!logged(t))
            continue;
        const QString table = t.name.toUpper(), key = keyOf(t);
        // operator[] creates an empty entry, so a table with no rows still appears in the
        // snapshot. differences relies on this when it checks rows the log has but the database
        // lacks.
        Rows &rows = tables[table];
        SqlQuery query(db, QStringLiteral("select * from %1").arg(t.name));
        query.exec();
        while (query.next()) {
            Row row;
            for (int i = 0; i < query.columnCount(); ++i) {
                const QString column = query.columnName(i).toUpper();
                if (column != key && !hidden(table, column))
                    row.insert(column, text(query.value(i)));
            }
            // The key column was left out of the row and becomes the map key instead.
            rows.insert(query.value(key).toLongLong(), row);
        }
    }
    return tables;
}

qint64 lastEntry(const Database &db)
{
    return SqlQuery::scalar(db, "select coalesce(max(kod), 0) from AUDITLOG").toLongLong();
}

Played play(const Database &db, qint64 after, Tables start, bool known)
{
    Played played;
    played.rows = std::move(start);
    // Reads only entries strictly after `after`, in entry order, so the replay follows the order
    // of the writes.
    SqlQuery query(db, "select tablename, recordkod, action, changes from AUDITLOG where kod > :k order by kod");
    query.bind("k", after).exec();
    while (query.next()) {
        const QString table = query.value("tablename").toString().toUpper();
        const qint64 key = query.value("recordkod").toLongLong();
        const QString action = query.value("action").toString();
        // changes maps each column to a [before, after] pair. An unparsable text gives an empty
        // object, and such an entry changes no column.
        const QJsonObject changes = QJsonDocument::fromJson(query.value("changes").toString().toUtf8()).object();
        played.written << table + QLatin1Char(' ') + action;
        Rows &rows = played.rows[table];
        const QString name = rowName(table, key);
        const bool present = rows.contains(key);
        // This check runs only with `known`. An insert must find no row, and any other action must
        // find one.
        if (known && (action == QLatin1String("insert")) == present)
            played.problems << QStringLiteral("%1 %2: строка %3").arg(name, action, present ? "уже была" : "не было");
        // operator[] creates a missing row. An update to an unknown row therefore builds the row
        // from the entry's after values alone.
        Row &row = rows[key];
        for (auto i = changes.begin(); i != changes.end(); ++i) {
            const QString column = i.key().toUpper();
            if (hidden(table, column))
                continue;
            const QJsonArray values = i.value().toArray();
            const QString before = text(values.at(0).toVariant()), after = text(values.at(1).toVariant());
            // A column the row does not hold counts as <null>. An update whose before value is
            // null therefore matches a column that was never seen.
            if (known && action != QLatin1String("insert") && !same(row.value(column, QStringLiteral("<null>")), before))
                played.problems << QStringLiteral("%1.%2: было %3, в журнале %4").arg(name, column, row.value(column), before);
            row.insert(column, after);
        }
        // A delete still applies its changes first and then drops the row. Any later entry for the
        // same key takes it off the deleted set again.
        if (action == QLatin1String("delete")) {
            rows.remove(key);
            played.deleted.insert(name);
        } else {
            played.deleted.remove(name);
        }
    }
    return played;
}

QStringList differences(const Database &db, const Played &expected, bool whole)
{
    // The rows the first step of a new salon writes, before any log exists.
    static const QSet<QString> seeded = {QStringLiteral("SPARAM"), QStringLiteral("SARTICLE"), QStringLiteral("SSMENATYPE")};
    QStringList found;
    const Tables actual = snapshot(db);
    for (auto t = actual.begin(); t != actual.end(); ++t) {
        // value() gives an empty map for a table the log never touched. Each row of such a table
        // then counts as absent from the log.
        const Rows known = expected.rows.value(t.key());
        for (auto r = t->begin(); r != t->end(); ++r) {
            const QString name = rowName(t.key(), r.key());
            if (!known.contains(r.key())) {
                // Without `whole`, a row the log never named is allowed only in the three seeded
                // tables.
                if (whole || !seeded.contains(t.key()))
                    found << QStringLiteral("%1: строки нет в журнале").arg(name);
                continue;
            }
            const Row &told = known[r.key()];
            for (auto c = r->begin(); c != r->end(); ++c) {
                // A row the log knows only by its updates: the columns they named.
                if (!whole && !told.contains(c.key()))
                    continue;
                const QString value = told.value(c.key(), QStringLiteral("<null>"));
                // A column missing from the log's row compares as <null>.
                if (!same(value, c.value()))
                    found << QStringLiteral("%1.%2: в базе %3, по журналу %4").arg(name, c.key(), c.value(), value);
            }
        }
        // Lists rows the log leaves that the database lacks. Only tables present in the snapshot
        // are checked.
        for (auto r = known.begin(); r != known.end(); ++r)
            if (!t->contains(r.key()))
                found << QStringLiteral("%1: по журналу есть, в базе нет").arg(rowName(t.key(), r.key()));
    }
    return found;
}

} // namespace AuditReplay
