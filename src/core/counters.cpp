#include "core/counters.h"

#include "core/db/database.h"
#include "core/db/engine.h"
#include "core/db/sql_query.h"

#include <algorithm>
#include <stdexcept>

namespace {

QString columnOf(Counter counter)
{
    switch (counter) {
    case Counter::Order: return QStringLiteral("ZAKAZNOMER");
    case Counter::Client: return QStringLiteral("CLIENTNOMER");
    case Counter::Employee: return QStringLiteral("worknomer");
    case Counter::Subscription: return QStringLiteral("ABONEMENTNOMER");
    case Counter::PayrollSheet: return QStringLiteral("SALARYNOMER");
    case Counter::GoodsReceipt: return QStringLiteral("umaterialnum");
    case Counter::IncomeCashOrder: return QStringLiteral("KO1");
    case Counter::ExpenseCashOrder: return QStringLiteral("KO2");
    }
    throw std::logic_error("unknown counter");
}

bool personnelNumberInUse(const Database &db, qint64 number)
{
    return !SqlQuery::scalar(db, "select 1 from SWORK where tabnomerint = :n and COALESCE(WORKDELETE, 0) = 0",
                             {{"n", number}})
                .isNull();
}

// The first number from `number` on that a new document may be offered.
qint64 freeFrom(const Database &db, Counter counter, qint64 number)
{
    if (counter == Counter::Employee)
        while (personnelNumberInUse(db, number))
            ++number;
    return number;
}

} // namespace

namespace Counters {

qint64 current(const Database &db, Counter counter)
{
    // Inside a command on a server the row stays locked until it commits, so
    // another workstation's command reads the counter only once this one has
    // moved it on. A file's write transaction already excludes the others.
    const bool lock = Engine::onServer(db) && db.transactionDepth() > 0;
    return SqlQuery::scalar(db, QStringLiteral("select COALESCE(%1, 0) from SPARAM%2")
                                    .arg(columnOf(counter), lock ? QStringLiteral(" for update") : QString()))
        .toLongLong();
}

qint64 next(Database &db, Counter counter)
{
    if (db.transactionDepth() == 0)
        throw std::logic_error("Counters::next outside a transaction");
    return SqlQuery::scalar(db, QStringLiteral("update SPARAM set %1 = COALESCE(%1, 0) + 1 returning %1").arg(columnOf(counter)))
        .toLongLong();
}

qint64 propose(const Database &db, Counter counter)
{
    return freeFrom(db, counter, current(db, counter) + 1);
}

qint64 take(Database &db, Counter counter, qint64 number, qint64 proposed, const std::function<bool(qint64)> &inUse)
{
    // Outside a transaction a save that fails after this would still have
    // moved the counter on.
    if (db.transactionDepth() == 0)
        throw std::logic_error("Counters::take outside a transaction");
    // Read inside the transaction, the counter is locked (current) until the
    // command ends, so another workstation's proposal waits for this one and
    // then sees it taken. A counter still below the proposal (or lowered by a
    // typed number) leaves the proposal as it was offered.
    if (proposed > 0 && number == proposed) {
        number = freeFrom(db, counter, std::max(proposed, current(db, counter) + 1));
        while (inUse && inUse(number))
            number = freeFrom(db, counter, number + 1);
    }
    SqlQuery::run(db, QStringLiteral("update SPARAM set %1 = :n").arg(columnOf(counter)), {{"n", number}});
    return number;
}

} // namespace Counters
