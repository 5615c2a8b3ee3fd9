/*
 * Turns the compile-time table constants into Qt lists once, on the first call of tables(), and
 * answers lookups by table and column name against them, ignoring case. table() and column() walk
 * that list in order and return pointers into it, which stay valid because the list is a
 * function-local static that nothing changes after it is built.
 */
#include "core/db/schema.h"

#include "core/db/schema_columns.h"

// The tables as the program works with them at run time, made from the
// constants of schema_columns.h.
namespace Schema {

namespace {

// The view need not end in a zero, so its size is passed along with its data.
QString qstring(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QList<TableDef> build()
{
    QList<TableDef> tables;
    for (const SchemaData::TableSpec &t : SchemaData::all) {
        TableDef table{qstring(t.name), {}, {}, t.since};
        for (const SchemaData::ColumnSpec &c : t.columns)
            table.columns.append({qstring(c.name), c.kind, c.width, qstring(c.defaultValue), c.percent, c.since});
        for (std::string_view indexed : t.indexes)
            table.indexes << qstring(indexed);
        tables.append(table);
    }
    return tables;
}

} // namespace

const QList<TableDef> &tables()
{
    static const QList<TableDef> all = build();
    return all;
}

const TableDef *table(const QString &name)
{
    for (const TableDef &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const ColumnDef *column(const QString &tableName, const QString &columnName)
{
    if (const TableDef *t = table(tableName))
        for (const ColumnDef &c : t->columns)
            if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
                return &c;
    return nullptr;
}

} // namespace Schema
