#include "core/date_time.h"
#include "support/gtest_qt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

// Moments read from the database are made with the zone's offset looked up
// once a day; they must name the same instant and read the same on the
// clock as Qt's own local moments, also on the days the clock moves.
TEST(DateTime, LocalMomentsAgreeWithQtAcrossTheClockChanges)
{
    // Berlin moves its clock, so both changes of 2025 can be tried here.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // The hour the clock skips is whatever Qt makes of it; the hour that
    // comes twice may be either (the C library's choice depends on what it
    // was asked before), but reads the same on the clock.
    enum Hour { Plain, Skipped, Twice };
    struct Case {
        const char *text;
        Hour hour;
    };
    const Case cases[] = {
        {"2025-01-15 10:30:00", Plain},
        {"2025-03-29 23:59:59", Plain},
        {"2025-03-30 01:30:00", Plain},     // the day the clock goes forward
        {"2025-03-30 02:30:00", Skipped},
        {"2025-03-30 03:30:00", Plain},
        {"2025-03-31 00:00:00", Plain},
        {"2025-03-30 12:00:00", Plain},     // back to a day seen before
        {"2025-07-01 23:59:59", Plain},
        {"2025-10-26 02:30:00", Twice},     // the day the clock goes back
        {"2025-10-26 03:30:00", Plain},
        {"2025-10-27 08:00:00", Plain},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const QDateTime moment = DateTime::momentFromText(c.text, qsizetype(std::strlen(c.text)));
        // The date and time made local by Qt, as moments were made before.
        const QDateTime expected(QDate::fromString(text.left(10), Qt::ISODate),
                                 QTime::fromString(text.mid(11), Qt::ISODate));
        if (c.hour != Skipped) {
            EXPECT_EQ(DateTime::momentText(moment), text) << c.text;
        }
        if (c.hour != Twice) {
            EXPECT_EQ(moment, expected) << c.text;
            EXPECT_EQ(moment.offsetFromUtc(), expected.offsetFromUtc()) << c.text;
        }
    }
}
