#pragma once

#include "core/db/dataset.h"

#include <QJsonArray>
#include <QJsonValue>

// Datasets as JSON for the command line: one object per row keyed by column
// name; dates "YYYY-MM-DD", moments "YYYY-MM-DD HH:MM:SS", times and
// durations "HH:MM:SS", money and numbers as numbers, empty as null.
namespace DatasetJson {

QJsonValue value(const QVariant &value, ColumnKind kind);
QJsonArray rows(const Dataset &dataset);

// A parameter typed on the command line, in the forms above (yes/no as
// true/false, "null" or nothing for empty). Throws DomainError naming it
// when the text does not fit the kind.
QVariant parse(const QString &name, const QString &text, ColumnKind kind);

} // namespace DatasetJson
