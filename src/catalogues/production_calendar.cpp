#include "catalogues/production_calendar.h"

#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

namespace {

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
    const QVariant existing = SqlQuery::scalar(db, "select Kod from SCALENDAR where SYEAR = :y and SMONTH = :m order by Kod",
                                               {{"y", SYEAR}, {"m", SMONTH}});
    qint64 kod = 0;
    if (existing.isNull()) {
        SqlQuery insert(db, "insert into SCALENDAR (SDAY, SYEAR, SMONTH) values (:h, :y, :m)");
        insert.bind("h", SDAY).bind("y", SYEAR).bind("m", SMONTH);
        kod = insert.insert();
    } else {
        kod = existing.toLongLong();
        // One row per month: the first is kept, any stray duplicate goes.
        SqlQuery::run(db, "delete from SCALENDAR where SYEAR = :y and SMONTH = :m and Kod <> :kod",
                      {{"y", SYEAR}, {"m", SMONTH}, {"kod", kod}});
        SqlQuery::run(db, "update SCALENDAR set SDAY = :h where Kod = :kod", {{"h", SDAY}, {"kod", kod}});
    }
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, int SYEAR, int SMONTH, int SDAY)
{
    check(SYEAR, SMONTH, SDAY);
    Transaction transaction(db);
    Directory::requireRow(db, "SCALENDAR", "Kod", kod, QStringLiteral("Месяц календаря не найден!"));
    SqlQuery::run(db, "delete from SCALENDAR where SYEAR = :y and SMONTH = :m and Kod <> :kod",
                  {{"y", SYEAR}, {"m", SMONTH}, {"kod", kod}});
    SqlQuery::run(db, "update SCALENDAR set SYEAR = :y, SMONTH = :m, SDAY = :h where Kod = :kod",
                  {{"y", SYEAR}, {"m", SMONTH}, {"h", SDAY}, {"kod", kod}});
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
