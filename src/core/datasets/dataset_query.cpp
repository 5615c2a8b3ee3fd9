/*
 * Shared helpers for the dataset readers: running a select with bound values into a Dataset,
 * escaping typed text as a LIKE prefix, and reading optional typed parameters.
 */
#include "core/datasets/dataset_query.h"

#include "core/db/sql_query.h"

Dataset readDataset(const Database &db, const QString &sql, const QStringList &tables,
                    const QList<DatasetColumn> &kinds, const QList<std::pair<QString, QVariant>> &values)
{
    SqlQuery query(db, sql);
    for (const auto &[name, value] : values)
        query.bind(name, value);
    query.exec();
    return Dataset::read(query, tables, kinds);
}

QString prefixPattern(const QString &typed)
{
    QString pattern = typed;
    // The backslash is doubled first, so the backslashes then put before % and _ are not doubled
    // again: "5%_a" becomes "5\%\_a", and the return adds the trailing %.
    pattern.replace('\\', QStringLiteral("\\\\")).replace('%', QStringLiteral("\\%")).replace('_', QStringLiteral("\\_"));
    return pattern + '%';
}

std::optional<qint64> integerParam(const DatasetParams &params, const QString &name)
{
    const QVariant v = params.get(name);
    // A null parameter gives nullopt; any other value goes through toLongLong, so a text that is
    // not a number gives 0.
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

std::optional<bool> yesNoParam(const DatasetParams &params, const QString &name)
{
    const QVariant v = params.get(name);
    return v.isNull() ? std::nullopt : std::optional<bool>(v.toBool());
}
