#pragma once

#include "core/db/schema_columns.h"
#include "core/money.h"
#include "core/percent.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <type_traits>

class Database;

// Seconds since midnight, or a length of time: what time-of-day and duration
// columns keep.
struct Seconds {
    qint64 value = 0;
};

namespace RecordColumns {

// What a value handed to a writer is.
enum class ValueType { Integer, Money, Percent, YesNo, Text, Date, Moment, Seconds, Unsupported };

template <class T>
constexpr ValueType valueType()
{
    if constexpr (std::is_same_v<T, bool>)
        return ValueType::YesNo;
    else if constexpr (std::is_integral_v<T>)
        return ValueType::Integer;
    else if constexpr (std::is_same_v<T, Money>)
        return ValueType::Money;
    else if constexpr (std::is_same_v<T, Percent>)
        return ValueType::Percent;
    else if constexpr (std::is_same_v<T, QString>)
        return ValueType::Text;
    else if constexpr (std::is_same_v<T, QDate>)
        return ValueType::Date;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return ValueType::Moment;
    else if constexpr (std::is_same_v<T, Seconds>)
        return ValueType::Seconds;
    else
        return ValueType::Unsupported;   // double among others: a percent or money must say which it is
}

// Whether a column of that kind and percent scale takes a value of that type.
constexpr bool takes(ColumnKind kind, PercentScale percent, ValueType value)
{
    if (percent != PercentScale::None)
        return value == ValueType::Percent;
    switch (kind) {
    case ColumnKind::Key:
    case ColumnKind::Link:
    case ColumnKind::Integer:
        return value == ValueType::Integer;
    case ColumnKind::Money:
        return value == ValueType::Money;
    case ColumnKind::Number:
        return value == ValueType::Percent;
    case ColumnKind::YesNo:
        return value == ValueType::YesNo;
    case ColumnKind::Text:
        return value == ValueType::Text;
    case ColumnKind::Date:
        return value == ValueType::Date;
    case ColumnKind::Moment:
        return value == ValueType::Moment;
    case ColumnKind::TimeOfDay:
    case ColumnKind::Duration:
        return value == ValueType::Seconds;
    }
    return false;
}

// Deliberately not constexpr: a column name that reaches one of these while
// compiling stops the build, and the compiler's message names the fault.
void column_is_not_in_the_table();
void value_type_does_not_fit_the_column_kind();

// A table name as a template argument.
template <std::size_t N>
struct TableName {
    char text[N];
    consteval TableName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// A column of Table that takes a T, checked while compiling.
template <TableName Table, class T>
struct Column {
    const char *name;
    template <std::size_t N>
    consteval Column(const char (&column)[N]) : name(column)
    {
        const std::optional<SchemaData::ColumnSpec> c = SchemaData::find(Table.view(), std::string_view(column, N - 1));
        if (!c)
            column_is_not_in_the_table();
        else if (!takes(c->kind, c->percent, valueType<T>()))
            value_type_does_not_fit_the_column_kind();
    }
};

} // namespace RecordColumns

// Writes named columns of one row of a table, each value converted to the
// way its column stores it: money in ten-thousandths, a percent at the
// column's scale, dates as text, yes/no as 0/1. Every column is checked
// against the schema, and a text longer than its column is refused.
// Use Record<"TABLE">, whose set() refuses at compile time a column the table
// lacks or a value of the wrong type (a double for a money column).
class RecordWriter
{
public:
    explicit RecordWriter(QString table);

    // A text column named at run time (columns listed from the schema).
    // Refuses an unknown column or one that is not text.
    RecordWriter &setText(const QString &column, const QString &value);

    // Inserts the row and returns the key the database gave it.
    qint64 insert(Database &db) const;
    // Updates the row whose key column holds `key`.
    void update(Database &db, qint64 key) const;
    // Updates every row: for the tables that keep one row (SPARAM, SMAIN).
    void updateAll(Database &db) const;

    // The refusal of a text too long for its column or holding the
    // character 0, or an empty string when it fits; caption names the field
    // for the user.
    static QString textProblem(const QString &table, const QString &column, const QString &value, const QString &caption);

protected:
    void put(const char *column, qint64 value);
    void put(const char *column, Money value);
    void put(const char *column, Percent value);
    void put(const char *column, bool value);
    void put(const char *column, const QString &value);
    void put(const char *column, const QDate &value);
    void put(const char *column, const QDateTime &value);
    void put(const char *column, Seconds value);

private:
    const ColumnDef &column(const QString &name, RecordColumns::ValueType type) const;
    void store(const ColumnDef &column, QVariant value);
    void bindAll(class SqlQuery &query) const;

    QString m_table;
    QList<std::pair<QString, QVariant>> m_values;   // column, value as stored
};

template <RecordColumns::TableName Table>
class Record : public RecordWriter
{
public:
    Record() : RecordWriter(QString::fromLatin1(Table.view().data(), qsizetype(Table.view().size()))) {}

    template <class T>
    Record &set(RecordColumns::Column<Table, std::type_identity_t<T>> column, const T &value)
    {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
            put(column.name, qint64(value));
        else
            put(column.name, value);
        return *this;
    }
};
