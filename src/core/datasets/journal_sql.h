#pragma once

#include "core/data_module.h"

#include <QStringList>

#include <functional>

class Money;
class SqlQuery;

// Small pieces the journal and report datasets share: column lists taken from
// the schema, optional filter conditions and computed fields.
namespace JournalSql {

// "a.Kod AS Kod, a.KassaData AS KassaData, ..." for every column of the
// table except those named in `except`: a join's "select *" without the
// duplicate names.
QString columns(const QString &table, const QString &alias, const QStringList &except = {});

// percent % of a money amount (ten-thousandths), as an SQL expression. Like
// the line values (line_values.h) it is worked out on each line and rounded
// there to a whole ten-thousandth, so every sum over lines is a sum of
// integers: the payroll's piece-work, the work list's shares and the
// reports total to the same kopeck however the lines are grouped.
QString percentOf(const QString &amount, const QString &percent);
// A percent kept in a money column (10 % is 100000) as a plain number.
QString moneyPercent(const QString &column);

// Which ends of a period a statement keeps to.
enum class PeriodEnds {
    Given,   // those the period has: an open end takes every row on its side
    Both,    // both: an open end binds nothing, which no row matches
};

// The conditions of a statement; a filter the window leaves unset adds none.
class Conditions
{
public:
    Conditions &add(const QString &condition);
    // The rows whose day or moment in `column` falls within the period's
    // whole days; the values are bound by bindTo.
    Conditions &within(const QString &column, const Period &period, PeriodEnds ends = PeriodEnds::Given);
    // " where a and b", or nothing when there are no conditions.
    QString where() const;
    // Binds the values the conditions took.
    void bindTo(SqlQuery &query) const;

private:
    QStringList m_parts;
    QList<std::pair<QString, QVariant>> m_values;
};

// A date parameter as bound to a statement: "YYYY-MM-DD", or empty.
QVariant date(const DatasetParams &params, const QString &name);
// True when the parameter is given (a text: not blank).
bool given(const DatasetParams &params, const QString &name);
// True when a key parameter names a row: given and not the "all" value 0.
bool givenKey(const DatasetParams &params, const QString &name);

// Adds a computed column filled from each row.
void compute(Dataset &dataset, const QString &name, ColumnKind kind, const std::function<QVariant(int row)> &value);
QVariant money(const Money &value);
// The rows of `more`, whose columns match, after those of `dataset`.
void append(Dataset &dataset, Dataset &&more);

} // namespace JournalSql
