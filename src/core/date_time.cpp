#include "core/date_time.h"

namespace DateTime {

namespace {
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString MomentFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date.toString(DateFormat)) : QVariant(QMetaType(QMetaType::QString));
}

QVariant momentValue(const QDateTime &moment)
{
    return moment.isValid() ? QVariant(moment.toString(MomentFormat)) : QVariant(QMetaType(QMetaType::QString));
}

QVariant timeValue(const QTime &time)
{
    return time.isValid() ? QVariant(qint64(time.msecsSinceStartOfDay() / 1000)) : QVariant(QMetaType(QMetaType::LongLong));
}

QDate dateFrom(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString text = stored.toString();
    return QDate::fromString(text.left(10), DateFormat);
}

QDateTime momentFrom(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString text = stored.toString();
    if (text.size() == 10)
        return QDateTime(QDate::fromString(text, DateFormat), QTime(0, 0));
    return QDateTime::fromString(text.left(19), MomentFormat);
}

QTime timeFrom(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    return QTime(0, 0).addSecs(stored.toLongLong() % 86400);
}

QString secondsText(qint64 seconds)
{
    const bool negative = seconds < 0;
    if (negative)
        seconds = -seconds;
    return QStringLiteral("%1%2:%3:%4")
        .arg(negative ? "-" : "")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

qint64 secondsFromText(const QString &text)
{
    const QStringList parts = text.trimmed().split(':');
    if (parts.size() < 2 || parts.size() > 3)
        return -1;
    qint64 total = 0;
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int value = parts[i].toInt(&ok);
        if (!ok || value < 0 || (i > 0 && value > 59))
            return -1;
        total = total * 60 + value;
    }
    return parts.size() == 2 ? total * 60 : total;
}

QString dateText(const QDate &date) { return date.toString(DateFormat); }
QString momentText(const QDateTime &moment) { return moment.toString(MomentFormat); }

} // namespace DateTime
