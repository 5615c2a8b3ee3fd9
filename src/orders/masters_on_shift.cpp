#include "orders/masters_on_shift.h"

#include "core/date_time.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"

namespace MastersOnShift {

void add(Database &db, const QDate &day, qint64 kod_swork, const QTime &begin, const QTime &end)
{
    Transaction transaction(db);
    if (kod_swork == 0)
        throw DomainError(QStringLiteral("Выберите сотрудника заступающего на смену!"));
    if (!day.isValid() || !begin.isValid() || !end.isValid())
        throw DomainError(QStringLiteral("Укажите дату и время работы!"));
    const std::initializer_list<std::pair<QString, QVariant>> key = {{"d", DateTime::dateValue(day)}, {"w", kod_swork}};
    if (!SqlQuery::scalar(db, "select 1 from SSMENA where smenaday = :d and kod_swork = :w and smenatype = 0", key).isNull())
        throw DomainError(QStringLiteral("Невозможно повторно добавить сотрудника в смену!"));
    const QVariant b = DateTime::timeValue(begin);
    const QVariant e = DateTime::timeValue(end);
    if (SqlQuery::scalar(db, "select 1 from SSMENA where smenaday = :d and kod_swork = :w", key).isNull())
        SqlQuery::run(db, "insert into SSMENA (smenabegin, smenaend, smenaday, smenatype, kod_swork)"
                          " values (:b, :e, :d, 0, :w)",
                      {{"b", b}, {"e", e}, {"d", DateTime::dateValue(day)}, {"w", kod_swork}});
    else
        SqlQuery::run(db, "update SSMENA set smenabegin = :b, smenaend = :e, smenatype = 0"
                          " where smenaday = :d and kod_swork = :w",
                      {{"b", b}, {"e", e}, {"d", DateTime::dateValue(day)}, {"w", kod_swork}});
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    if (SqlQuery::scalar(db, "select 1 from SSMENA where Kod = :kod and smenatype = 0", {{"kod", kod}}).isNull())
        throw DomainError(QStringLiteral("Смена мастера не найдена!"));
    SqlQuery::run(db, "delete from SSMENA where Kod = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace MastersOnShift
