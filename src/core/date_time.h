#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// How dates and times travel between the database and the program: dates as
// "YYYY-MM-DD", moments as "YYYY-MM-DD HH:MM:SS", times of day and durations
// as whole seconds. An empty value is a null QVariant both ways.
namespace DateTime {

QVariant dateValue(const QDate &date);
QVariant momentValue(const QDateTime &moment);
QVariant timeValue(const QTime &time);          // seconds since midnight

QDate dateFrom(const QVariant &stored);
QDateTime momentFrom(const QVariant &stored);
QTime timeFrom(const QVariant &stored);
// The same from the stored text's UTF-8 as SQLite or the server hands it
// over: a dataset reads a year's moments this way, without a QString or a
// QVariant for each.
QDate dateFromText(const char *text, qsizetype size);
QDateTime momentFromText(const char *text, qsizetype size);

// The moment a date and time of day name on the local clock, fixed at the
// zone's offset from UTC on that day: it reads and compares as the local
// moment does. Qt works each local moment out through mktime, which searches
// the zone's rules afresh every time; a year's rows fall on a few hundred
// days, so the offset is looked up once a day. On a day the clock moves,
// each moment is Qt's local one, worked out the long way.
QDateTime localMoment(QDate date, QTime time);

// "HH:MM:SS" for a duration or time of day in seconds; hours may pass 24.
QString secondsText(qint64 seconds);
// Parses "HH:MM" or "HH:MM:SS" into seconds; -1 when it is not a time.
qint64 secondsFromText(const QString &text);

// Call once at start, before any other thread runs. Without TZ in the
// environment the C library rereads the zone file for every local time Qt
// works out (microseconds each, thousands of times per dataset); naming the
// system's own zone file keeps the same zone and reads it once.
void settleLocalZone();

QString dateText(const QDate &date);            // "YYYY-MM-DD"
QString momentText(const QDateTime &moment);    // "YYYY-MM-DD HH:MM:SS"

} // namespace DateTime
