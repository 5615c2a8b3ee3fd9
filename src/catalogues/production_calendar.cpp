/*
 * Validates and writes the months of the production calendar in SCALENDAR. SDAY holds the month's
 * hours. Every write runs in one transaction. setMonth and edit also delete every other row of the
 * same year and month, so the row they write ends up as the only one for that month.
 */
#include "catalogues/production_calendar.h"

#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

namespace {

// Year 1900 to 2100, month 1 to 12, hours 0 to 744 (31 days of 24 hours). All are checked before
// any transaction opens.
void check(int year, int month, int hours)
{
    InputCheck("SCALENDAR")
        .that(year >= 1900 && year <= 2100, QStringLiteral("Укажите год от 1900 до 2100!"))
        .that(month >= 1 && month <= 12, QStringLiteral("Укажите месяц!"))
        .that(hours >= 0 && hours <= 744, QStringLiteral("Часов в месяце может быть от 0 до 744!"))
        .done();
}

} // namespace

namespace ProductionCalendar {

qint64 setMonth(Database &db, int SYEAR, int SMONTH, int SDAY)
{
    check(SYEAR, SMONTH, SDAY);
    Transaction transaction(db);
    // If several rows share the month, the one with the lowest Kod is taken, so the row kept is
    // always the oldest key.
    const QVariant existing = SqlQuery::scalar(db, "select Kod from SCALENDAR where SYEAR = :y and SMONTH = :m order by Kod",
                                               {{"y", SYEAR}, {"m", SMONTH}});
    qint64 kod = 0;
    // No row for the month yet: a new one is inserted and its key is returned.
    if (existing.isNull()) {
        kod = Record<"SCALENDAR">().set("SDAY", SDAY).set("SYEAR", SYEAR).set("SMONTH", SMONTH).insert(db);
    } else {
        kod = existing.toLongLong();
        // One row per month: the first is kept, any stray duplicate goes.
        SqlQuery::run(db, "delete from SCALENDAR where SYEAR = :y and SMONTH = :m and Kod <> :kod",
                      {{"y", SYEAR}, {"m", SMONTH}, {"kod", kod}});
        // Only the hours change; year and month already match.
        Record<"SCALENDAR">().set("SDAY", SDAY).update(db, kod);
    }
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, int SYEAR, int SMONTH, int SDAY)
{
    check(SYEAR, SMONTH, SDAY);
    Transaction transaction(db);
    Directory::requireRow(db, "SCALENDAR", "Kod", kod, QStringLiteral("Месяц календаря не найден!"));
    // The other rows of the target month go before the update. Moving row 5 to a month held by row
    // 7 removes row 7 and leaves only row 5.
    SqlQuery::run(db, "delete from SCALENDAR where SYEAR = :y and SMONTH = :m and Kod <> :kod",
                  {{"y", SYEAR}, {"m", SMONTH}, {"kod", kod}});
    Record<"SCALENDAR">().set("SYEAR", SYEAR).set("SMONTH", SMONTH).set("SDAY", SDAY).update(db, kod);
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SCALENDAR", "Kod", kod, QStringLiteral("Месяц календаря не найден!"));
    SqlQuery::run(db, "delete from SCALENDAR where Kod = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace ProductionCalendar
