/*
 * Manages masters' shift rows in SSMENA. add either writes a working-shift row for a master and
 * day, or turns the master's existing row for that day into one. remove deletes only working-shift
 * rows. ordersOnShift counts the ZPLAN orders on the shift's day. onShift reads dbSmena. Each
 * change opens a Transaction and commits only at the end, so a DomainError thrown on the way never
 * reaches the commit.
 */
#include "orders/masters_on_shift.h"

#include "core/date_time.h"
#include "core/day_mark.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "staff/staff_datasets.h"

namespace MastersOnShift {

void add(Database &db, const QDate &day, qint64 kod_swork, const QTime &begin, const QTime &end)
{
    // The transaction opens before the checks, so the duplicate lookup and the write that follows
    // run inside it.
    Transaction transaction(db);
    if (kod_swork <= 0)
        throw DomainError(QStringLiteral("Выберите сотрудника заступающего на смену!"));
    if (!day.isValid())
        throw DomainError(QStringLiteral("Укажите дату!"));
    if (!begin.isValid() || !end.isValid() || end <= begin)
        throw DomainError(QStringLiteral("Время окончания смены должно быть позже времени начала!"));
    // A row of WorkShift type for the same master and day makes this a duplicate.
    if (!SqlQuery::scalar(db, "select 1 from SSMENA where smenaday = :day and kod_swork = :master and smenatype = :shift",
                          {{"day", day}, {"master", kod_swork}, {"shift", WorkShift}})
             .isNull())
        throw DomainError(QStringLiteral("Невозможно повторно добавить сотрудника в смену!"));
    // Any other row the master has that day is converted into the working shift in place, so no
    // second row is added.
    const QVariant mark = SqlQuery::scalar(db, "select Kod from SSMENA where smenaday = :day and kod_swork = :master",
                                           {{"day", day}, {"master", kod_swork}});
    if (mark.isNull())
        SqlQuery::run(db, "insert into SSMENA (smenabegin, smenaend, smenaday, smenatype, kod_swork)"
                          " values (:begin, :end, :day, :shift, :master)",
                      {{"begin", DateTime::timeValue(begin)}, {"end", DateTime::timeValue(end)}, {"day", day},
                       {"shift", WorkShift}, {"master", kod_swork}});
    else
        SqlQuery::run(db, "update SSMENA set smenabegin = :begin, smenaend = :end, smenatype = :shift where Kod = :kod",
                      {{"begin", DateTime::timeValue(begin)}, {"end", DateTime::timeValue(end)}, {"shift", WorkShift},
                       {"kod", mark}});
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    // Only WorkShift rows can be removed here. A row of another type with this key is reported as
    // not found.
    if (SqlQuery::scalar(db, "select 1 from SSMENA where Kod = :kod and smenatype = :shift",
                          {{"kod", kod}, {"shift", WorkShift}}).isNull())
        throw DomainError(QStringLiteral("Смена мастера не найдена!"));
    // Orders on ZPLAN are left untouched.
    SqlQuery::run(db, "delete from SSMENA where Kod = :kod", {{"kod", kod}});
    transaction.commit();
}

int ordersOnShift(const Database &db, qint64 kod)
{
    // Matches orders by the shift's master and the shift's day. A key with no shift row gives a
    // count of 0.
    return SqlQuery::scalar(db, "select count(*) from ZPLAN p inner join SSMENA s"
                                " on s.kod_swork = p.kod_swork and s.smenaday = p.dt where s.Kod = :kod",
                            {{"kod", kod}})
        .toInt();
}

bool onShift(const Database &db, const QDate &day, qint64 kod_swork)
{
    const Dataset shift = dbSmena(db, day);
    // The ID column is resolved once before the loop. A master is on shift if any dbSmena row for
    // the day carries that key.
    const int id = shift.requireIndex(u"ID");
    for (int row = 0; row < shift.rowCount(); ++row)
        if (shift.integer(row, id) == kod_swork)
            return true;
    return false;
}

} // namespace MastersOnShift
