#pragma once

#include "core/db/record_columns.h"
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class SqlQuery;

// Reads of one value of the current row, as its column kind stores it.
namespace RowValues {
qint64 integer(const SqlQuery &query, const char *name);
Money money(const SqlQuery &query, const char *name);
Percent percent(const SqlQuery &query, const char *name, PercentScale scale);
bool yesNo(const SqlQuery &query, const char *name);
QString text(const SqlQuery &query, const char *name);
QDate date(const SqlQuery &query, const char *name);
QDateTime moment(const SqlQuery &query, const char *name);
Seconds seconds(const SqlQuery &query, const char *name);
QTime timeOfDay(const SqlQuery &query, const char *name);
} // namespace RowValues

// The current row of a query, read by the names of Table's columns: each
// value is taken the way the schema says its column keeps it (money in
// ten-thousandths, a percent at the column's own scale, dates as text,
// yes/no as 0/1), the reverse of Record<"TABLE">. A column the table lacks,
// or read as the wrong type (a money column as an integer), stops the build;
// a name the query does not select, or selects twice, is refused the first
// time it is read, so a reordered SELECT cannot swap two values.
//
//     SqlQuery q(db, "select kod, price from ZSERVICE where kod_zplan = :k");
//     const Row<"ZSERVICE"> line(q);
//     while (q.next()) total += line.money("price");
//
// A query joining tables takes one Row per table; what a query works out
// itself (a sum, a count) is read by its alias with SqlQuery::value.
template <RecordColumns::TableName Table>
class Row
{
    template <class T>
    using Column = RecordColumns::Column<Table, T>;

public:
    explicit Row(const SqlQuery &query) : m_query(query) {}

    qint64 integer(Column<qint64> column) const { return RowValues::integer(m_query, column.name); }
    // An integer column that keeps an enum's number (ZPLAN.zakaztype as OrderState).
    template <class Enum>
    Enum as(Column<qint64> column) const { return Enum(integer(column)); }
    Money money(Column<Money> column) const { return RowValues::money(m_query, column.name); }
    Percent percent(Column<Percent> column) const { return RowValues::percent(m_query, column.name, column.percent); }
    bool yesNo(Column<bool> column) const { return RowValues::yesNo(m_query, column.name); }
    QString text(Column<QString> column) const { return RowValues::text(m_query, column.name); }
    QDate date(Column<QDate> column) const { return RowValues::date(m_query, column.name); }
    QDateTime moment(Column<QDateTime> column) const { return RowValues::moment(m_query, column.name); }
    Seconds seconds(Column<Seconds> column) const { return RowValues::seconds(m_query, column.name); }
    // A time-of-day column as a time (null where none is stored).
    QTime timeOfDay(Column<Seconds> column) const { return RowValues::timeOfDay(m_query, column.name); }

private:
    const SqlQuery &m_query;
};
