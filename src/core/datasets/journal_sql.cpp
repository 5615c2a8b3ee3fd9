#include "core/datasets/journal_sql.h"

#include "core/date_time.h"
#include "core/db/dialect.h"
#include "core/db/sql_query.h"
#include "core/money.h"

namespace JournalSql {

QString columns(const QString &table, const QString &alias, const QStringList &except)
{
    QStringList list;
    for (const ColumnDef &c : Schema::table(table)->columns)
        if (!except.contains(c.name, Qt::CaseInsensitive))
            list << QStringLiteral("%1.%2 AS %2").arg(alias, c.name);
    return list.join(QStringLiteral(", "));
}

QString percentOf(const QString &amount, const QString &percent)
{
    return Dialect::moneyPercent(QStringLiteral("(%1)").arg(amount), QStringLiteral("(%1)").arg(percent));
}

QString moneyPercent(const QString &column)
{
    // A floating division on both engines: on the server 10000.0 is a
    // numeric, and the percent function names its percent in several places,
    // each of which the planner would divide in numeric again.
    return QStringLiteral("COALESCE(%1,0)/CAST(10000 AS DOUBLE PRECISION)").arg(column);
}

Conditions &Conditions::add(const QString &condition)
{
    m_parts << condition;
    return *this;
}

Conditions &Conditions::within(const QString &column, const Period &period, PeriodEnds ends)
{
    // A day compares with a moment as its midnight, so "< the day after"
    // takes every moment of the last day, and a day column alike.
    if (ends == PeriodEnds::Both || period.first.isValid()) {
        m_parts << column + QStringLiteral(">=:periodfirst");
        m_values.append({QStringLiteral("periodfirst"), DateTime::dateValue(period.first)});
    }
    if (ends == PeriodEnds::Both || period.last.isValid()) {
        m_parts << column + QStringLiteral("<:periodafter");
        m_values.append({QStringLiteral("periodafter"), DateTime::dateValue(period.after())});
    }
    return *this;
}

QString Conditions::where() const
{
    return m_parts.isEmpty() ? QString() : QStringLiteral(" where ") + m_parts.join(QStringLiteral(" and "));
}

void Conditions::bindTo(SqlQuery &query) const
{
    for (const auto &[name, value] : m_values)
        query.bind(name, value);
}

QVariant date(const DatasetParams &params, const QString &name)
{
    return params.bound(name, ColumnKind::Date);
}

bool given(const DatasetParams &params, const QString &name)
{
    const QVariant value = params.get(name);
    if (value.typeId() == QMetaType::QString)
        return !value.toString().trimmed().isEmpty();
    return !value.isNull();
}

bool givenKey(const DatasetParams &params, const QString &name)
{
    const QVariant value = params.get(name);
    return !value.isNull() && value.toLongLong() != 0;
}

void compute(Dataset &dataset, const QString &name, ColumnKind kind, const std::function<QVariant(int row)> &value)
{
    const int column = dataset.addColumn(name, kind);
    for (int row = 0; row < dataset.rowCount(); ++row)
        dataset.rows[row][column] = value(row);
}

QVariant money(const Money &value)
{
    return QVariant::fromValue(value);
}

void append(Dataset &dataset, Dataset &&more)
{
    dataset.rows.append(std::move(more.rows));
}

} // namespace JournalSql
