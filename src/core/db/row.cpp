/*
 * Reads one value of the query's current row by column name and turns it into the type its column
 * kind stands for, reversing what RecordWriter::put stores. Row<"TABLE"> calls these after its
 * compile-time column checks.
 */
#include "core/db/row.h"

#include "core/date_time.h"
#include "core/db/sql_query.h"

namespace RowValues {

qint64 integer(const SqlQuery &query, const char *name)
{
    return query.value(name).toLongLong();
}

Money money(const SqlQuery &query, const char *name)
{
    return Money::fromUnits(integer(query, name));
}

Percent percent(const SqlQuery &query, const char *name, PercentScale scale)
{
    // Money and Whole scales hold integers; Number, and None, read the stored double.
    switch (scale) {
    case PercentScale::Money:
        return Percent::fromMoneyScale(integer(query, name));
    case PercentScale::Whole:
        return Percent::fromWhole(integer(query, name));
    case PercentScale::Number:
    case PercentScale::None:
        break;
    }
    return Percent::fromNumber(query.value(name).toDouble());
}

bool yesNo(const SqlQuery &query, const char *name)
{
    return query.value(name).toBool();
}

QString text(const SqlQuery &query, const char *name)
{
    return query.value(name).toString();
}

QDate date(const SqlQuery &query, const char *name)
{
    return DateTime::dateFrom(query.value(name));
}

QDateTime moment(const SqlQuery &query, const char *name)
{
    return DateTime::momentFrom(query.value(name));
}

Seconds seconds(const SqlQuery &query, const char *name)
{
    return {integer(query, name)};
}

QTime timeOfDay(const SqlQuery &query, const char *name)
{
    return DateTime::timeFrom(query.value(name));
}

} // namespace RowValues
