#include "core/date_time.h"

#include <array>
#include <cstring>
#include <limits>
#include <optional>

namespace DateTime {

namespace {
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString MomentFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The number written by `count` digits at `from`; -1 when one is not a digit.
// Datasets read thousands of stored dates, and Qt's format parser takes
// microseconds for each. `Char` is char for the UTF-8 a database gives and
// char16_t for a QString.
template <typename Char>
int digits(const Char *text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const Char c = text[i];
        if (c < Char('0') || c > Char('9'))
            return -1;
        value = value * 10 + (c - Char('0'));
    }
    return value;
}

// The date "YYYY-MM-DD" at the start of a stored text; invalid otherwise.
template <typename Char>
QDate dateOf(const Char *text, qsizetype size)
{
    if (size < 10 || text[4] != Char('-') || text[7] != Char('-'))
        return {};
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

// The date of a stored text from the database. A period's rows come in
// date order, so most repeat the date of the row before, and the text is
// compared instead of worked out again.
QDate storedDateOf(const char *text, qsizetype size)
{
    struct Last {
        char text[10] = {};
        QDate date;
    };
    thread_local Last last;
    if (size >= 10 && last.date.isValid() && std::memcmp(text, last.text, 10) == 0)
        return last.date;
    const QDate date = dateOf(text, size);
    if (date.isValid()) {
        std::memcpy(last.text, text, 10);
        last.date = date;
    }
    return date;
}

// "YYYY-MM-DD HH:MM:SS" (anything after it ignored), or a date alone for its
// midnight; `date` is the date its first ten characters name.
template <typename Char>
QDateTime momentOf(const Char *text, qsizetype size, const QDate &date)
{
    if (size == 10 || !date.isValid())
        return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    if (size < 19 || text[10] != Char(' ') || text[13] != Char(':') || text[16] != Char(':'))
        return {};
    const QTime time(digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2));
    return time.isValid() ? localMoment(date, time) : QDateTime();
}
}

QDateTime localMoment(QDate date, QTime time)
{
    // A zone changes its offset at most once a day, so a day whose midnight
    // and last second have the same offset keeps it throughout.
    struct Day {
        qint64 julian = std::numeric_limits<qint64>::min();
        std::optional<int> offset;
    };
    // More than a year's days: a report reads its period's moments in more than one pass.
    thread_local std::array<Day, 512> days;
    Day &day = days[std::size_t(date.toJulianDay()) % days.size()];
    if (day.julian != date.toJulianDay()) {
        const QDateTime first(date, QTime(0, 0)), last(date, QTime(23, 59, 59));
        const bool even = first.isValid() && last.isValid() && first.offsetFromUtc() == last.offsetFromUtc();
        day = {date.toJulianDay(), even ? std::optional(first.offsetFromUtc()) : std::nullopt};
    }
    return day.offset ? QDateTime(date, time, Qt::OffsetFromUTC, *day.offset) : QDateTime(date, time);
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
    return dateOf(text.utf16(), text.size());
}

QDateTime momentFrom(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString text = stored.toString();
    return momentOf(text.utf16(), text.size(), dateOf(text.utf16(), text.size()));
}

QDate dateFromText(const char *text, qsizetype size) { return storedDateOf(text, size); }
QDateTime momentFromText(const char *text, qsizetype size) { return momentOf(text, size, storedDateOf(text, size)); }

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

void settleLocalZone()
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

QString dateText(const QDate &date) { return date.toString(DateFormat); }
QString momentText(const QDateTime &moment) { return moment.toString(MomentFormat); }

} // namespace DateTime
