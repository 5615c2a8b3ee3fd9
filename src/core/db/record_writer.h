#pragma once

#include "core/db/record_columns.h"
#include "core/money.h"
#include "core/percent.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <type_traits>

class Database;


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
        if constexpr ((std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>)
            put(column.name, qint64(value));
        else
            put(column.name, value);
        return *this;
    }
};
