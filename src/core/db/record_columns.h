#pragma once

#include "core/db/schema_columns.h"

#include <QtGlobal>

#include <algorithm>
#include <type_traits>

class Money;
class Percent;
class QDate;
class QDateTime;
class QString;

// Seconds since midnight, or a length of time: what time-of-day and duration
// columns keep.
struct Seconds {
    qint64 value = 0;
};

namespace RecordColumns {

// What a value written to or read from a column is.
enum class ValueType { Integer, Money, Percent, YesNo, Text, Date, Moment, Seconds, Unsupported };

template <class T>
constexpr ValueType valueType()
{
    if constexpr (std::is_same_v<T, bool>)
        return ValueType::YesNo;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return ValueType::Integer;   // an enum is kept as its number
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
    PercentScale percent = PercentScale::None;   // how the column keeps a percent
    template <std::size_t N>
    consteval Column(const char (&column)[N]) : name(column)
    {
        const std::optional<SchemaData::ColumnSpec> c = SchemaData::find(Table.view(), std::string_view(column, N - 1));
        if (!c)
            column_is_not_in_the_table();
        else if (!takes(c->kind, c->percent, valueType<T>()))
            value_type_does_not_fit_the_column_kind();
        else
            percent = c->percent;
    }
};

} // namespace RecordColumns
