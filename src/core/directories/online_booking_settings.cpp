/*
 * Reads and saves the online booking settings kept in one ONLINEPARAM row. write() validates
 * first, then, within one transaction, creates the row on the first save and updates it. read()
 * returns the defaults of OnlineBookingSettings when no row exists.
 */
#include "core/directories/online_booking_settings.h"

#include "core/db/database.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"

namespace OnlineBookingSettingsStore {

namespace {

void check(const OnlineBookingSettings &s)
{
    // Each limit is inclusive: 1 and 365 days both pass.
    if (s.daysAhead < 1 || s.daysAhead > 365)
        throw DomainError(QStringLiteral("Запись вперёд возможна на срок от 1 до 365 дней."));
    if (s.noticeHours < 0 || s.noticeHours > 168)
        throw DomainError(QStringLiteral("Запись не раньше чем через — от 0 до 168 часов."));
    // Lengths are counted in QString UTF-16 units.
    if (s.title.size() > 250)
        throw DomainError(QStringLiteral("Заголовок страницы записи длиннее 250 знаков."));
    if (s.intro.size() > 1000)
        throw DomainError(QStringLiteral("Текст страницы записи длиннее 1000 знаков."));
    // All three rate limits share one message.
    if (s.bookingsPerAddress < 1 || s.bookingsPerPhone < 1 || s.requestsPerMinute < 1)
        throw DomainError(QStringLiteral("Ограничения онлайн-записи должны быть не меньше 1."));
}

} // namespace

OnlineBookingSettings read(const Database &db)
{
    OnlineBookingSettings s;
    SqlQuery query(db, "select DaysAhead, NoticeHours, Title, Intro, BookingsPerAddress, BookingsPerPhone,"
                       " RequestsPerMinute from ONLINEPARAM order by kod limit 1");
    query.exec();
    // An empty table gives the struct's defaults.
    if (!query.next())
        return s;
    const Row<"ONLINEPARAM"> row(query);
    s.daysAhead = int(row.integer("DaysAhead"));
    s.noticeHours = int(row.integer("NoticeHours"));
    s.title = row.text("Title");
    s.intro = row.text("Intro");
    s.bookingsPerAddress = int(row.integer("BookingsPerAddress"));
    s.bookingsPerPhone = int(row.integer("BookingsPerPhone"));
    s.requestsPerMinute = int(row.integer("RequestsPerMinute"));
    return s;
}

void write(Database &db, const OnlineBookingSettings &s)
{
    // Validation runs before the transaction, so a refused value writes nothing.
    check(s);
    Transaction transaction(db);
    // The table keeps one row, made by the first save.
    if (SqlQuery::scalar(db, "select count(*) from ONLINEPARAM").toLongLong() == 0)
        Record<"ONLINEPARAM">().set("DaysAhead", qint64(s.daysAhead)).insert(db);
    // updateAll writes every row, so the placeholder row inserted above is overwritten with the
    // full settings.
    Record<"ONLINEPARAM">()
        .set("DaysAhead", qint64(s.daysAhead))
        .set("NoticeHours", qint64(s.noticeHours))
        .set("Title", s.title)
        .set("Intro", s.intro)
        .set("BookingsPerAddress", qint64(s.bookingsPerAddress))
        .set("BookingsPerPhone", qint64(s.bookingsPerPhone))
        .set("RequestsPerMinute", qint64(s.requestsPerMinute))
        .updateAll(db);
    // Without commit, the guard rolls back both the insert and the update.
    transaction.commit();
}

} // namespace OnlineBookingSettingsStore
