#include "core/db/database_copy.h"

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/schema_state.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"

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
    Transaction transaction(target);
    for (const TableDef &table : Schema::tables()) {
        SqlQuery::run(target, QStringLiteral("delete from %1").arg(table.name));
        copyTable(source, target, table);
    }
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

QStringList differences(const Database &source, const Database &target)
{
    const QList<TableTotals> before = totals(source);
    const QList<TableTotals> after = totals(target);
    QStringList tables;
    for (int i = 0; i < before.size(); ++i)
        if (!(before[i] == after.value(i)))
            tables << before[i].table;
    return tables;
}

} // namespace DatabaseCopy
