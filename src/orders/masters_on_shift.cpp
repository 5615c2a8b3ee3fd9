#include "orders/masters_on_shift.h"

#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"

namespace MastersOnShift {

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    if (SqlQuery::scalar(db, "select 1 from SSMENA where Kod = :kod and smenatype = 0", {{"kod", kod}}).isNull())
        throw DomainError(QStringLiteral("Смена мастера не найдена!"));
    SqlQuery::run(db, "delete from SSMENA where Kod = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace MastersOnShift
