/*
 * Gathers the values of one row of a table and writes them with an insert or an update. Each put
 * overload looks its column up through column(), which refuses an unknown name or a value of the
 * wrong type, converts the value to the form that column keeps, and passes it to store(). store()
 * keeps each column once, in the order it was first set. insert, update and updateAll build their
 * statements from that list, numbering parameters v0, v1, … by position, and bindAll binds the
 * values in the same order.
 */
#include "core/db/record_writer.h"

#include "core/date_time.h"
#include "core/db/sql_query.h"
#include "core/errors.h"

using RecordColumns::ValueType;

RecordWriter::RecordWriter(QString table) : m_table(std::move(table))
{
    // Refused here so that update can read Schema::table(m_table) later without a check.
    if (!Schema::table(m_table))
        throw DomainError(QStringLiteral("Нет таблицы %1").arg(m_table));
}

QString RecordWriter::textProblem(const QString &table, const QString &column, const QString &value,
                                  const QString &caption)
{
    // A server's text cannot hold the character 0 and would keep only what
    // comes before it; refused on both engines, a text is stored whole or
    // not at all wherever the salon lives.
    if (value.contains(QChar(0)))
        return QStringLiteral("«%1»: текст содержит недопустимый знак (код 0)!").arg(caption);
    // A column missing from the schema, or with width 0, has no length limit. With width 30, a
    // text of 30 characters passes and one of 31 is refused; size() counts UTF-16 code units, so a
    // character outside the BMP counts as two.
    const ColumnDef *def = Schema::column(table, column);
    const int width = def ? def->width : 0;
    if (width == 0 || value.size() <= width)
        return {};
    return QStringLiteral("«%1»: не больше %2 знаков!").arg(caption).arg(width);
}

const ColumnDef &RecordWriter::column(const QString &name, ValueType type) const
{
    const ColumnDef *def = Schema::column(m_table, name);
    if (!def)
        throw DomainError(QStringLiteral("Нет поля %1 в таблице %2").arg(name, m_table));
    // This is the same takes() test that Column applies at compile time; here it catches names
    // that come at run time, such as those passed to setText.
    if (!RecordColumns::takes(def->kind, def->percent, type))
        throw DomainError(QStringLiteral("Поле %1 таблицы %2 не принимает значение этого типа").arg(name, m_table));
    return *def;
}

void RecordWriter::store(const ColumnDef &column, QVariant value)
{
    // Setting a column again replaces its value where it already stands, so the statement names
    // each column once and the indexes of v0, v1, … still match.
    for (auto &[name, stored] : m_values)
        if (name == column.name) {
            stored = std::move(value);
            return;
        }
    m_values.append({column.name, std::move(value)});
}

void RecordWriter::put(const char *name, qint64 value)
{
    store(column(QString::fromLatin1(name), ValueType::Integer), value);
}

void RecordWriter::put(const char *name, Money value)
{
    // Money is stored as its integer units.
    store(column(QString::fromLatin1(name), ValueType::Money), qint64(value.units()));
}

void RecordWriter::put(const char *name, Percent value)
{
    const ColumnDef &def = column(QString::fromLatin1(name), ValueType::Percent);
    // The schema's scale decides the stored form: the Money and Whole scales keep an integer, and
    // Number keeps the double from toNumber().
    switch (def.percent) {
    case PercentScale::Money:
        store(def, qint64(value.toMoneyScale()));
        break;
    case PercentScale::Whole:
        store(def, qint64(value.toWhole()));
        break;
    case PercentScale::Number:
    case PercentScale::None:   // never: every Number column is marked (schema_columns.h checks)
        store(def, value.toNumber());
        break;
    }
}

void RecordWriter::put(const char *name, bool value)
{
    // Stored as 1 or 0, which is the form the YesNo columns take.
    store(column(QString::fromLatin1(name), ValueType::YesNo), value ? 1 : 0);
}

void RecordWriter::put(const char *name, const QString &value)
{
    setText(QString::fromLatin1(name), value);
}

void RecordWriter::put(const char *name, const QDate &value)
{
    store(column(QString::fromLatin1(name), ValueType::Date), DateTime::dateValue(value));
}

void RecordWriter::put(const char *name, const QDateTime &value)
{
    store(column(QString::fromLatin1(name), ValueType::Moment), DateTime::momentValue(value));
}

void RecordWriter::put(const char *name, Seconds value)
{
    store(column(QString::fromLatin1(name), ValueType::Seconds), value.value);
}

RecordWriter &RecordWriter::setText(const QString &name, const QString &value)
{
    const ColumnDef &def = column(name, ValueType::Text);
    // The column's own name is the caption, so the refusal names the column to the user.
    const QString problem = textProblem(m_table, def.name, value, def.name);
    if (!problem.isEmpty())
        throw DomainError(problem);
    // store() is reached only after the text passes, so a refused text leaves the writer as it
    // was.
    store(def, value);
    return *this;
}

void RecordWriter::bindAll(SqlQuery &query) const
{
    // The parameter name v<i> must match the numbering that insert and assignments use for the
    // same index.
    for (int i = 0; i < m_values.size(); ++i)
        query.bind(QStringLiteral("v%1").arg(i), m_values[i].second);
}

// Column names come from the schema, never from input; values are bound.
qint64 RecordWriter::insert(Database &db) const
{
    QStringList names, params;
    for (int i = 0; i < m_values.size(); ++i) {
        names << m_values[i].first;
        params << QStringLiteral(":v%1").arg(i);
    }
    // With nothing set, the row is inserted with every column's default.
    SqlQuery query(db, m_values.isEmpty()
                           ? QStringLiteral("insert into %1 default values").arg(m_table)
                           : QStringLiteral("insert into %1 (%2) values (%3)").arg(m_table, names.join(", "), params.join(", ")));
    bindAll(query);
    return query.insert();
}

namespace {

QString assignments(const QList<std::pair<QString, QVariant>> &values)
{
    QStringList list;
    for (int i = 0; i < values.size(); ++i)
        list << QStringLiteral("%1 = :v%2").arg(values[i].first).arg(i);
    return list.join(", ");
}

} // namespace

void RecordWriter::update(Database &db, qint64 key) const
{
    // With nothing set, no statement runs at all, unlike insert, which still adds a row.
    if (m_values.isEmpty())
        return;
    QString keyColumn;
    // The key column comes from the schema, and the loop keeps the last column of kind Key.
    for (const ColumnDef &c : Schema::table(m_table)->columns)
        if (c.kind == ColumnKind::Key)
            keyColumn = c.name;
    SqlQuery query(db, QStringLiteral("update %1 set %2 where %3 = :key").arg(m_table, assignments(m_values), keyColumn));
    bindAll(query);
    query.bind(QStringLiteral("key"), key);
    query.exec();
}

void RecordWriter::updateAll(Database &db) const
{
    if (m_values.isEmpty())
        return;
    // Without a where clause, every row of the table gets the same values.
    SqlQuery query(db, QStringLiteral("update %1 set %2").arg(m_table, assignments(m_values)));
    bindAll(query);
    query.exec();
}
