/*
 * Tests how the online booking page settings are stored in ONLINEPARAM: defaults are read until
 * the first write, and later writes replace the same single row. Each invalid field is refused
 * with its own message and leaves the stored rows exactly as they were, whether or not a row
 * existed before. ProgramParamsStore::write saves the salon's parameters and these settings
 * together, so a refusal in either one stores neither.
 */
#include "core/db/sql_query.h"
#include "core/directories/online_booking_settings.h"
#include "core/directories/program_params.h"

#include "support/gtest_qt.h"
#include "support/refusal.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every stored value of the settings row, one line, to compare before and after.
QString stored(Database &db)
{
    // Joins each row's columns with '|' and the rows with newlines, in kod order; with no row it
    // returns an empty string.
    SqlQuery query(db, "select DaysAhead, NoticeHours, Title, Intro, BookingsPerAddress, BookingsPerPhone,"
                       " RequestsPerMinute from ONLINEPARAM order by kod");
    query.exec();
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.columnCount(); ++i)
            values << query.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

// Valid settings that differ from every default, so a value read back shows that it came from the
// write.
OnlineBookingSettings salonSettings()
{
    OnlineBookingSettings s;
    s.daysAhead = 14;
    s.noticeHours = 3;
    s.title = QStringLiteral("Запись в салон «Роза»");
    s.intro = QStringLiteral("Выберите услугу, мастера и время.\nМы перезвоним, если что-то изменится.");
    s.bookingsPerAddress = 10;
    s.bookingsPerPhone = 2;
    s.requestsPerMinute = 60;
    return s;
}

} // namespace

TEST(OnlineBookingSettings, DefaultsUntilSavedThenWhatWasSavedInOneRow)
{
    TestDatabase t;
    // Read on a new database, where nothing has been written, gives the defaults.
    const OnlineBookingSettings defaults = OnlineBookingSettingsStore::read(t.db());
    EXPECT_EQ(defaults.daysAhead, 30);
    EXPECT_EQ(defaults.noticeHours, 2);
    EXPECT_EQ(defaults.bookingsPerAddress, 20);
    EXPECT_EQ(defaults.bookingsPerPhone, 3);
    EXPECT_EQ(defaults.requestsPerMinute, 120);

    OnlineBookingSettingsStore::write(t.db(), salonSettings());
    OnlineBookingSettings changed = salonSettings();
    changed.noticeHours = 0;   // the same hour is allowed
    OnlineBookingSettingsStore::write(t.db(), changed);
    const OnlineBookingSettings read = OnlineBookingSettingsStore::read(t.db());
    EXPECT_EQ(read.daysAhead, 14);
    EXPECT_EQ(read.noticeHours, 0);
    EXPECT_EQ(read.title, changed.title);
    EXPECT_EQ(read.intro, changed.intro);
    EXPECT_EQ(read.bookingsPerAddress, 10);
    EXPECT_EQ(read.bookingsPerPhone, 2);
    EXPECT_EQ(read.requestsPerMinute, 60);
    // The second write replaced the first row instead of adding one.
    EXPECT_EQ(SqlQuery::scalar(t.db(), "select count(*) from ONLINEPARAM").toInt(), 1);
}

TEST(OnlineBookingSettings, RefusalsStoreNothing)
{
    struct Case {
        const char *name;
        std::function<void(OnlineBookingSettings &)> spoil;
        QString message;
    };
    const QString limits = QStringLiteral("Ограничения онлайн-записи должны быть не меньше 1.");
    const QString ahead = QStringLiteral("Запись вперёд возможна на срок от 1 до 365 дней.");
    const Case cases[] = {
        {"no days ahead", [](OnlineBookingSettings &s) { s.daysAhead = 0; }, ahead},
        {"over a year ahead", [](OnlineBookingSettings &s) { s.daysAhead = 366; }, ahead},
        {"negative notice", [](OnlineBookingSettings &s) { s.noticeHours = -1; },
         QStringLiteral("Запись не раньше чем через — от 0 до 168 часов.")},
        {"notice over a week", [](OnlineBookingSettings &s) { s.noticeHours = 169; },
         QStringLiteral("Запись не раньше чем через — от 0 до 168 часов.")},
        {"long title", [](OnlineBookingSettings &s) { s.title = QString(251, QChar(u'я')); },
         QStringLiteral("Заголовок страницы записи длиннее 250 знаков.")},
        {"long text", [](OnlineBookingSettings &s) { s.intro = QString(1001, QChar(u'я')); },
         QStringLiteral("Текст страницы записи длиннее 1000 знаков.")},
        {"no bookings per address", [](OnlineBookingSettings &s) { s.bookingsPerAddress = 0; }, limits},
        {"no bookings per phone", [](OnlineBookingSettings &s) { s.bookingsPerPhone = 0; }, limits},
        {"no requests a minute", [](OnlineBookingSettings &s) { s.requestsPerMinute = -5; }, limits},
    };
    // Runs every case both with no row yet and with a saved row, so a refusal must neither create
    // a row nor overwrite one.
    for (const bool savedBefore : {false, true}) {
        TestDatabase t;
        if (savedBefore)
            OnlineBookingSettingsStore::write(t.db(), salonSettings());
        const QString before = stored(t.db());
        for (const Case &c : cases) {
            OnlineBookingSettings s = salonSettings();
            // A changed title means any partial store before a refusal would show up as a
            // difference from before.
            s.title = QStringLiteral("Другой заголовок");
            c.spoil(s);
            // refusal gives the message of the refused write, which must match the case; then the
            // stored rows must equal the snapshot.
            EXPECT_EQ(refusal([&] { OnlineBookingSettingsStore::write(t.db(), s); }), c.message) << c.name;
            EXPECT_EQ(stored(t.db()), before) << c.name << (savedBefore ? " (saved before)" : " (never saved)");
        }
    }
}

// «Настройка параметров» saves the salon's parameters and the page's
// settings together: a refusal of either keeps both as they were.
TEST(OnlineBookingSettings, SavedWithTheProgramParametersAllOrNothing)
{
    TestDatabase t;
    // Reads SPARAM directly, so the check does not depend on ProgramParamsStore::read.
    const auto hours = [&] { return SqlQuery::scalar(t.db(), "select HOUROFDAY from SPARAM").toInt(); };
    ProgramParams params = ProgramParamsStore::read(t.db());
    params.HOUROFDAY = 11;
    OnlineBookingSettings online = salonSettings();
    online.bookingsPerPhone = 0;
    EXPECT_EQ(refusal([&] { ProgramParamsStore::write(t.db(), params, online); }),
              QStringLiteral("Ограничения онлайн-записи должны быть не меньше 1."));
    // The parameter change to 11 was valid, but the invalid online limit refused the whole write,
    // so the hour stays at its earlier value of 8 and no settings row exists.
    EXPECT_EQ(hours(), 8);
    EXPECT_EQ(stored(t.db()), QString());

    ProgramParams closing = params;
    // An end time equal to the start time is refused, and the valid online settings sent with it
    // are not stored either.
    closing.TIMEEND = closing.TIMESTART;
    EXPECT_EQ(refusal([&] { ProgramParamsStore::write(t.db(), closing, salonSettings()); }),
              QStringLiteral("Время окончания работы должно быть позже времени начала."));
    EXPECT_EQ(stored(t.db()), QString());

    // Once both parts are valid, one write stores the hour and the settings row together.
    ProgramParamsStore::write(t.db(), params, salonSettings());
    EXPECT_EQ(hours(), 11);
    EXPECT_EQ(OnlineBookingSettingsStore::read(t.db()).daysAhead, 14);
}
