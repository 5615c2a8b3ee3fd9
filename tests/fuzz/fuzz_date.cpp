// Dates and times come back from the database, from a server or from a file
// edited by hand: whatever the text, reading it gives a valid value or none,
// and a valid value written again reads back the same.
#include "fuzz_support.h"

#include "core/date_time.h"

#include <QString>
#include <QVariant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    const qsizetype length = qsizetype(size);
    const QString string = QString::fromUtf8(text, length);

    const QDate date = DateTime::dateFromText(text, length);
    if (date.isValid()) {
        Fuzz::check(DateTime::dateText(date) == QString::fromLatin1(text, 10), "a date does not read back");
        Fuzz::check(DateTime::dateFrom(DateTime::dateValue(date)) == date, "a stored date does not read back");
    }
    const QDateTime moment = DateTime::momentFromText(text, length);
    if (moment.isValid()) {
        Fuzz::check(moment.date() == date, "a moment on another day than its date");
        const QDateTime again = DateTime::momentFrom(DateTime::momentValue(moment));
        Fuzz::check(again == moment, "a stored moment does not read back");
    }
    // The same through a QString, as a QVariant from the database holds it.
    const QVariant stored(string);
    const QDate fromString = DateTime::dateFrom(stored);
    if (fromString.isValid())
        Fuzz::check(DateTime::dateText(fromString) == string.left(10), "a date read from a string does not read back");
    DateTime::momentFrom(stored);

    const qint64 seconds = DateTime::secondsFromText(string);
    Fuzz::check(seconds >= -1, "a time below zero");
    if (seconds >= 0)
        Fuzz::check(DateTime::secondsFromText(DateTime::secondsText(seconds)) == seconds, "a time does not read back");
    DateTime::timeFrom(QVariant(string));
    return 0;
}
