#include "core/db/database_copy.h"

#include "core/db/audit_log.h"
#include "core/db/client_ledger.h"
#include "core/db/database.h"
#include "core/db/engine.h"
#include "core/db/schema.h"
#include "core/db/schema_state.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace DatabaseCopy {

namespace {

QStringList columnNames(const TableDef &table)
{
    QStringList names;
    for (const ColumnDef &c : table.columns)
        names << c.name;
    return names;
}

// A date or moment the file kept as an empty text is no date: a server's
// date column takes it as empty.
QVariant valueFor(const ColumnDef &column, const QVariant &value)
{
    if ((column.kind == ColumnKind::Date || column.kind == ColumnKind::Moment) && value.toString().isEmpty())
        return {};
    return value;
}

void copyTable(const Database &source, Database &target, const TableDef &table)
{
    const QStringList names = columnNames(table);
    QStringList params;
    for (int i = 0; i < names.size(); ++i)
        params << QStringLiteral(":v%1").arg(i);
    SqlQuery read(source, QStringLiteral("select %1 from %2 order by 1").arg(names.join(", "), table.name));
    SqlQuery write(target, QStringLiteral("insert into %1 (%2) values (%3)").arg(table.name, names.join(", "), params.join(", ")));
    read.exec();
    while (read.next()) {
        for (int i = 0; i < names.size(); ++i)
            write.bind(QStringLiteral("v%1").arg(i), valueFor(table.columns[i], read.value(i)));
        write.exec();
    }
}

} // namespace

void copy(const Database &source, Database &target)
{
    if (Schema::version(source) != Schema::currentVersion() || Schema::version(target) != Schema::currentVersion())
        throw DomainError(QStringLiteral("Обе базы данных должны иметь версию схемы %1.").arg(Schema::currentVersion()));
    // The rows come with their own history: the source's log is copied
    // as it is, and the copying itself is no change to the salon.
    AuditLog::Pause unrecorded(target);
    Transaction transaction(target);
    // The clients' balances are worked out once the whole history is in,
    // not again with every copied row.
    ClientLedger::suspend(target);
    // Emptied last table first: the closed cash days go before the cash they lock.
    const QList<TableDef> &tables = Schema::tables();
    for (auto table = tables.crbegin(); table != tables.crend(); ++table)
        SqlQuery::run(target, QStringLiteral("delete from %1").arg(table->name));
    for (const TableDef &table : tables)
        copyTable(source, target, table);
    ClientLedger::resume(target);
    Schema::continueKeys(target);
    transaction.commit();
}

QList<TableTotals> totals(const Database &db)
{
    QList<TableTotals> result;
    for (const TableDef &table : Schema::tables()) {
        QStringList sums{QStringLiteral("count(*)")};
        for (const ColumnDef &c : table.columns)
            if (c.kind == ColumnKind::Money)
                sums << QStringLiteral("COALESCE(sum(%1), 0)").arg(c.name);
        SqlQuery query(db, QStringLiteral("select %1 from %2").arg(sums.join(", "), table.name));
        query.exec();
        query.next();
        TableTotals t{table.name, query.value(0).toLongLong(), {}};
        for (int i = 1; i < sums.size(); ++i)
            t.moneySums << QString::number(query.value(i).toLongLong());
        result << t;
    }
    return result;
}

namespace {

using Value = std::optional<QString>;

// A value as the salon reads it back: whole numbers as integers whatever
// the engine's type, a date or moment as its text (an empty one as none).
Value normalised(const ColumnDef &column, const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    switch (column.kind) {
    case ColumnKind::Text:
        return value.toString();
    case ColumnKind::Date:
    case ColumnKind::Moment: {
        const QString text = value.toString();
        return text.isEmpty() ? Value() : Value(text);
    }
    case ColumnKind::Number:
        return QString::number(value.toDouble(), 'g', 17);
    default:
        if (value.typeId() == QMetaType::Double) {
            const double number = value.toDouble();
            if (number != std::trunc(number))
                return QString::number(number, 'g', 17);
            return QString::number(qint64(number));
        }
        return value.toString();
    }
}

QString shown(const Value &value)
{
    return value ? QStringLiteral("«%1»").arg(*value) : QStringLiteral("NULL");
}

QString keyColumn(const TableDef &table)
{
    for (const ColumnDef &c : table.columns)
        if (c.kind == ColumnKind::Key)
            return c.name;
    return table.columns.first().name;
}

// The smallest key past `after`, if any.
std::optional<qint64> keyAfter(const Database &db, const TableDef &table, const QString &key, qint64 after)
{
    const QVariant next = SqlQuery::scalar(db, QStringLiteral("select min(%1) from %2 where %1 > :after").arg(key, table.name),
                                           {{QStringLiteral("after"), after}});
    return next.isNull() ? std::nullopt : std::optional<qint64>(next.toLongLong());
}

// Compares a table in ranges of keys, so that neither side of a salon with
// millions of rows is held in memory whole.
void compareTable(const Database &source, const Database &target, const TableDef &table, QStringList &found)
{
    constexpr qint64 Range = 50000;
    const QString key = keyColumn(table);
    const QString sql = QStringLiteral("select %1 from %2 where %3 > :low and %3 <= :high order by %3")
                            .arg(columnNames(table).join(", "), table.name, key);
    SqlQuery before(source, sql);
    SqlQuery after(target, sql);
    // Both sides select the same columns: each is looked up by name once,
    // when the first result names them, not for every value of millions of rows.
    QList<int> at;
    int keyAt = -1;
    qint64 done = std::numeric_limits<qint64>::min();
    for (;;) {
        const std::optional<qint64> nextBefore = keyAfter(source, table, key, done);
        const std::optional<qint64> nextAfter = keyAfter(target, table, key, done);
        if (!nextBefore && !nextAfter)
            return;
        const qint64 low = std::min(nextBefore.value_or(std::numeric_limits<qint64>::max()),
                                    nextAfter.value_or(std::numeric_limits<qint64>::max())) - 1;
        const qint64 high = low + Range;
        before.bind(QStringLiteral("low"), low).bind(QStringLiteral("high"), high).exec();
        after.bind(QStringLiteral("low"), low).bind(QStringLiteral("high"), high).exec();
        if (at.isEmpty()) {
            for (const ColumnDef &c : table.columns)
                at << before.indexOf(c.name.toLatin1().constData());
            keyAt = before.indexOf(key.toLatin1().constData());
        }
        bool hasBefore = before.next();
        bool hasAfter = after.next();
        while (hasBefore || hasAfter) {
            const qint64 keyBefore = hasBefore ? before.value(keyAt).toLongLong() : 0;
            const qint64 keyAfter = hasAfter ? after.value(keyAt).toLongLong() : 0;
            if (hasBefore && (!hasAfter || keyBefore < keyAfter)) {
                found << QStringLiteral("%1 %2=%3: нет в копии").arg(table.name, key).arg(keyBefore);
                hasBefore = before.next();
                continue;
            }
            if (hasAfter && (!hasBefore || keyAfter < keyBefore)) {
                found << QStringLiteral("%1 %2=%3: лишняя строка в копии").arg(table.name, key).arg(keyAfter);
                hasAfter = after.next();
                continue;
            }
            for (qsizetype i = 0; i < table.columns.size(); ++i) {
                const ColumnDef &c = table.columns[i];
                const Value was = normalised(c, before.value(at[i]));
                const Value is = normalised(c, after.value(at[i]));
                if (was != is)
                    found << QStringLiteral("%1 %2=%3 %4: %5 → %6")
                                 .arg(table.name, key)
                                 .arg(keyBefore)
                                 .arg(c.name, shown(was), shown(is));
            }
            hasBefore = before.next();
            hasAfter = after.next();
        }
        done = high;
    }
}

// The salon's tables a server database already has, by the server's
// lower-case names.
QStringList serverTablesPresent(const Database &db)
{
    QStringList present;
    SqlQuery query(db, QStringLiteral("select table_name from information_schema.tables where table_schema = current_schema()"));
    query.exec();
    while (query.next())
        present << query.value("table_name").toString().toLower();
    return present;
}

} // namespace

QStringList differences(const Database &source, const Database &target)
{
    QStringList found;
    for (const TableDef &table : Schema::tables())
        compareTable(source, target, table, found);
    return found;
}

bool leftHalfway(const Database &db)
{
    if (!Engine::onServer(db))
        return false;
    const QStringList present = serverTablesPresent(db);
    bool salonTables = false;
    for (const TableDef &table : Schema::tables())
        salonTables = salonTables || present.contains(table.name.toLower());
    if (!salonTables)
        return false;
    return !present.contains(QStringLiteral("suser"))
        || SqlQuery::scalar(db, QStringLiteral("select count(*) from SUSER")).toLongLong() == 0;
}

void moveToServer(const Database &source, Database &target, bool replace)
{
    if (!Engine::onServer(target))
        throw DomainError(QStringLiteral("Перенести салон можно только в базу данных на сервере."));
    {
        Transaction transaction(target);
        const QStringList present = serverTablesPresent(target);
        QStringList salonTables{QStringLiteral("tavrenix_version")};
        for (const TableDef &table : Schema::tables())
            salonTables << table.name.toLower();
        QStringList others;
        for (const QString &name : present)
            if (!salonTables.contains(name))
                others << name;
        if (!others.isEmpty())
            throw DomainError(QStringLiteral("База данных %1 не пуста, в ней есть таблицы: %2. Укажите пустую базу данных.")
                                  .arg(target.filePath(), others.join(", ")));
        if (!present.isEmpty()) {
            if (!leftHalfway(target))
                throw DomainError(QStringLiteral("В базе данных %1 уже есть салон с пользователями; перенос в неё не делается. "
                                                 "Укажите пустую базу данных.")
                                      .arg(target.filePath()));
            if (!replace)
                throw DomainError(QStringLiteral("База данных %1 заполнена не до конца: прежний перенос прервался. "
                                                 "Начните его заново: tavrenix-cli migrate --from \"%2\" --to %1 --replace")
                                      .arg(target.filePath(), source.filePath()));
            for (const QString &name : present)
                SqlQuery::run(target, QStringLiteral("DROP TABLE %1").arg(name));
        }
        Schema::create(target);
        copy(source, target);
        const QStringList differ = differences(source, target);
        if (!differ.isEmpty())
            throw DomainError(QStringLiteral("Копия на сервере не совпадает с файлом (%1 отличий), на сервер ничего не записано: %2")
                                  .arg(differ.size())
                                  .arg(differ.mid(0, 20).join("; ")));
        transaction.commit();
    }
    // The server plans its queries by statistics a bulk load leaves empty:
    // without them the payroll of a month took over a second instead of 86 ms.
    // Only the salon's tables: an owner who is no superuser may not analyze
    // the server's own, and would be warned about each.
    QStringList names;
    for (const TableDef &table : Schema::tables())
        names << table.name;
    SqlQuery::run(target, QStringLiteral("ANALYZE %1").arg(names.join(", ")));
}

} // namespace DatabaseCopy
