#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// How many requests each address made in the current minute, kept in memory:
// one visitor (or one script) asking more than the salon allows per minute
// is turned away until the minute is over. Forgotten on restart, which is
// harmless: the daily booking limits are kept in the database.
class RequestLimit
{
public:
    // Counts a request of `address`; false when it is over `perMinute`.
    bool admit(const QString &address, int perMinute, const QDateTime &now);

private:
    struct Window {
        qint64 minute = 0;
        int count = 0;
    };
    QHash<QString, Window> m_windows;
};
