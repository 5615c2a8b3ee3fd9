/*
 * Converts dataset values to JSON and reads command-line text back into them, both driven by the
 * column's kind. rows() calls value() on each cell of each row to build one object per row.
 * parse() goes the other way for a single parameter: it returns the same typed QVariant a Dataset
 * holds, or throws DomainError.
 */
#include "core/db/dataset_json.h"

#include "core/date_time.h"
#include "core/errors.h"
#include "core/money.h"

#include <QJsonObject>

namespace DatasetJson {

QJsonValue value(const QVariant &v, ColumnKind kind)
{
    if (v.isNull())
        return QJsonValue::Null;
    switch (kind) {
    case ColumnKind::Key:
    case ColumnKind::Link:
    case ColumnKind::Integer:
        return v.toLongLong();
    case ColumnKind::Money:
        return v.value<Money>().toDouble();
    case ColumnKind::Number:
        return v.toDouble();
    case ColumnKind::YesNo:
        return v.toBool();
    case ColumnKind::Text:
        return v.toString();
    case ColumnKind::Date:
        return DateTime::dateText(v.toDate());
    case ColumnKind::Moment:
        return DateTime::momentText(v.toDateTime());
    case ColumnKind::TimeOfDay:
    case ColumnKind::Duration:
        // Times and durations are stored as whole seconds and written as text through
        // DateTime::secondsText.
        return DateTime::secondsText(v.toLongLong());
    }
    return QJsonValue::Null;
}

QJsonArray rows(const Dataset &dataset)
{
    QJsonArray array;
    for (const QVariantList &row : dataset.rows) {
        QJsonObject object;
        for (int i = 0; i < dataset.columns.size(); ++i)
            if (!object.contains(dataset.columns[i].name))   // a joined duplicate keeps the first
                object.insert(dataset.columns[i].name, value(row[i], dataset.columns[i].kind));
        array.append(object);
    }
    return array;
}

QVariant parse(const QString &name, const QString &text, ColumnKind kind)
{
    // Blank text and "null" are empty for every kind, Text included. A Text value is then returned
    // untrimmed, so its surrounding spaces survive.
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("null"))
        return {};
    // Builds the error from the original, untrimmed text, so the message shows exactly what was
    // typed.
    auto refuse = [&] {
        return DomainError(QStringLiteral("Неверное значение параметра %1: %2").arg(name, text));
    };
    bool ok = false;
    switch (kind) {
    case ColumnKind::Key:
    case ColumnKind::Link:
    case ColumnKind::Integer: {
        const qint64 n = t.toLongLong(&ok);
        if (!ok)
            throw refuse();
        return n;
    }
    case ColumnKind::Money: {
        const auto m = Money::parse(t);
        if (!m)
            throw refuse();
        return QVariant::fromValue(*m);
    }
    case ColumnKind::Number: {
        const double d = t.toDouble(&ok);
        if (!ok)
            throw refuse();
        return d;
    }
    case ColumnKind::YesNo:
        // Only these exact lowercase forms are accepted: "True" or "yes" is refused.
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        throw refuse();
    case ColumnKind::Text:
        return text;
    case ColumnKind::Date: {
        const QDate d = DateTime::dateFrom(t);
        // A valid date is not enough: the text must also be ten characters, the length of
        // YYYY-MM-DD, so a form of any other length is refused.
        if (!d.isValid() || t.size() != 10)
            throw refuse();
        return d;
    }
    case ColumnKind::Moment: {
        const QDateTime m = DateTime::momentFrom(t);
        if (!m.isValid())
            throw refuse();
        return m;
    }
    case ColumnKind::TimeOfDay:
    case ColumnKind::Duration: {
        const qint64 s = DateTime::secondsFromText(t);
        // A negative result is how secondsFromText reports text it could not read.
        if (s < 0)
            throw refuse();
        return s;
    }
    }
    // Reached only for a kind outside the listed enumerators.
    throw refuse();
}

} // namespace DatasetJson
