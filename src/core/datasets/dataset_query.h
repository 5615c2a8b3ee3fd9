#pragma once

#include "core/data_module.h"
#include "core/db/dataset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

class Database;

// Runs a dataset's select with its bound values and reads the rows; column
// kinds come from `kinds`, then from `tables` (see Dataset::read).
Dataset readDataset(const Database &db, const QString &sql, const QStringList &tables,
                    const QList<DatasetColumn> &kinds = {},
                    const QList<std::pair<QString, QVariant>> &values = {});

// A LIKE pattern matching texts that begin with `typed`, its own % and _
// taken literally; use it with LikeEscape.
QString prefixPattern(const QString &typed);
inline constexpr const char *LikeEscape = " escape '\\'";

// Typed parameters of a dataset; an empty parameter is std::nullopt.
std::optional<qint64> integerParam(const DatasetParams &params, const QString &name);
std::optional<bool> yesNoParam(const DatasetParams &params, const QString &name);

// An optional value as it is bound: empty binds NULL, which no comparison matches.
template <typename T>
QVariant bindable(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The reader of a dataset that takes no parameters, for its DatasetDef.
inline std::function<Dataset(const Database &, const DatasetParams &)> withoutParams(Dataset (*read)(const Database &))
{
    return [read](const Database &db, const DatasetParams &) { return read(db); };
}
