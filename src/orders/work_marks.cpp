/*
 * Reads an order and writes its start or completion mark. mark() does all its writes in one
 * transaction, committed only at the end: it checks the input and the state change, updates ZPLAN,
 * sets every service tick, and brings the goods lines in line with their UMATERIAL write-offs.
 * overlapQuestion() compares a proposed period with the master's other started orders that day,
 * and durationUntil() turns a stored start and an end time into a length that may pass midnight.
 */
#include "orders/work_marks.h"

#include "core/date_time.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"
#include "core/order_state.h"
#include "goods/goods_movement.h"
#include "orders/order_book.h"

namespace {

// Seconds in a day, used to wrap lengths past midnight.
constexpr qint64 Day = 24 * 3600;

const QString AskAnyway = QStringLiteral("Вы, по-прежнему, хотите забронировать этот период времени?");

// Ticks a goods line that was stored unticked: its write-off takes the line's
// pieces again, as far as the batch still holds them.
void takeFromStock(Database &db, qint64 order, const WorkMarks::Mark &mark, qint64 line)
{
    // A line that no longer exists is skipped without error.
    SqlQuery stored(db, "select kod_umaterial, materialcount, kod_smaterial from ZMATERIAL where kod = :kod");
    stored.bind("kod", line).exec();
    if (!stored.next())
        return;
    const Row<"ZMATERIAL"> goods(stored);
    const qint64 batch = goods.integer("kod_umaterial");
    const qint64 count = goods.integer("materialcount");
    // The line's existing write-off, if any; when there is none, toLongLong() below gives 0.
    const QVariant writeOff = SqlQuery::scalar(db, "select kod from UMATERIAL where kod_zmaterial = :kod", {{"kod", line}});
    if (batch > 0) {
        // The check runs only for a line tied to a batch, passing the line's existing write-off.
        const qint64 left = GoodsMovement::remaining(db, batch, writeOff.toLongLong());
        if (count > left)
            throw DomainError(QStringLiteral("На складе осталось %1 шт. этого товара: больше списать нельзя!").arg(qMax<qint64>(left, 0)));
    }
    // An existing write-off gets the line's count again instead of a second write-off row.
    if (!writeOff.isNull()) {
        SqlQuery::run(db, "update UMATERIAL set materialcount = :count where kod = :kod",
                      {{"count", count}, {"kod", writeOff}});
        return;
    }
    SqlQuery::run(db,
                  "insert into UMATERIAL (spisanie, dt, kod_smaterial, kod_umaterial, materialcount, kod_zmaterial, kod_zplan)"
                  " values (1, :dt, :good, :batch, :count, :line, :order)",
                  {{"dt", mark.day}, {"good", goods.integer("kod_smaterial")}, {"batch", batch}, {"count", count}, {"line", line},
                   {"order", order}});
}

void refuseGoingBack(OrderState state, WorkMarks::Mode mode)
{
    // Start is allowed only on a booked order. Completion is refused only on a booked one, so an
    // executed order can be completed again.
    if (mode == WorkMarks::Mode::Start && state != OrderState::Booked)
        throw DomainError(state == OrderState::InWork ? QStringLiteral("Работа по заказу уже начата!")
                                                      : QStringLiteral("Заказ уже выполнен!"));
    if (mode == WorkMarks::Mode::Completion && state == OrderState::Booked)
        throw DomainError(QStringLiteral("Сначала отметьте начало работы по заказу!"));
}

} // namespace

namespace WorkMarks {

Order order(const Database &db, qint64 kod)
{
    SqlQuery query(db, "select kod, zakaznomer, dt, zakaztimebegin, zakaztimeitog, zakaztype, kod_swork, kod_sclient"
                       " from ZPLAN where kod = :kod");
    query.bind("kod", kod).exec();
    // Callers get a message rather than an empty order when the kod is unknown.
    if (!query.next())
        throw DomainError(QStringLiteral("Заказ не найден!"));
    const Row<"ZPLAN"> plan(query);
    return {plan.integer("kod"), plan.integer("zakaznomer"), plan.date("dt"), plan.moment("zakaztimebegin"),
            plan.seconds("zakaztimeitog").value, plan.as<OrderState>("zakaztype"), plan.integer("kod_swork"),
            plan.integer("kod_sclient")};
}

qint64 durationUntil(const QDateTime &start, const QTime &end)
{
    const qint64 difference = start.time().secsTo(end);
    // Wraps into [0, Day). Example: start 22:30, end 01:15 gives secsTo = -76500, then -76500 %
    // 86400 = -76500, plus 86400 = 9900 seconds (2 h 45 min). Equal times give 0, and the start's
    // date is not used.
    return ((difference % Day) + Day) % Day;
}

QString overlapQuestion(const Database &db, qint64 kod, const Mark &mark)
{
    // The period tested is the mark's day and time plus the order's stored length.
    const qint64 length = order(db, kod).zakaztimeitog;
    const QDateTime begin(mark.day, mark.time);
    const QDateTime end = begin.addSecs(length);
    SqlQuery query(db, "select zakaztimebegin, zakaztimeitog from ZPLAN"
                       " where dt = :dt and kod_swork = :master and kod <> :kod and zakaztimebegin is not null");
    query.bind("dt", mark.day).bind("master", mark.kod_swork).bind("kod", kod).exec();
    bool startTaken = false, endTaken = false;
    const Row<"ZPLAN"> other(query);
    while (query.next()) {
        const QDateTime otherStart = other.moment("zakaztimebegin");
        const QDateTime otherEnd = otherStart.addSecs(other.seconds("zakaztimeitog").value);
        auto inside = [&](const QDateTime &moment) { return otherStart <= moment && moment < otherEnd; };
        // One second is added, so beginning exactly when another order ends is not a clash.
        startTaken |= inside(begin.addSecs(1));
        // End side: the last second falls inside another order, or another order lies wholly
        // within the period. Example: 10:00–11:00 against 10:30–10:45 matches only the containment
        // test.
        endTaken |= inside(end.addSecs(-1)) || (otherStart >= begin && otherEnd <= end);
    }
    // When both ends are taken, only the start message is returned.
    if (startTaken)
        return QStringLiteral("Время начала занято другим заказом!\n") + AskAnyway;
    if (endTaken)
        return QStringLiteral("Время окончания занято другим заказом!\n") + AskAnyway;
    return {};
}

void mark(Database &db, qint64 kod, Mode mode, const Mark &mark)
{
    // Everything below, including a write-off refused by takeFromStock(), counts only if commit()
    // is reached.
    Transaction transaction(db);
    const Order stored = order(db, kod);
    if (mark.kod_swork <= 0)
        throw DomainError(QStringLiteral("Укажите мастера!"));
    if (!mark.day.isValid() || !mark.time.isValid())
        throw DomainError(QStringLiteral("Укажите время!"));
    refuseGoingBack(stored.zakaztype, mode);

    // Start writes the beginning moment; completion keeps it and stores the length up to the
    // mark's time. Both also store the master, the day and the new state.
    if (mode == Mode::Start)
        SqlQuery::run(db, "update ZPLAN set zakaztimebegin = :begin, kod_swork = :master, dt = :dt, zakaztype = :state"
                          " where kod = :kod",
                      {{"begin", QDateTime(mark.day, mark.time)}, {"master", mark.kod_swork}, {"dt", mark.day},
                       {"state", int(OrderState::InWork)}, {"kod", kod}});
    else
        SqlQuery::run(db, "update ZPLAN set zakaztimeitog = :length, kod_swork = :master, dt = :dt, zakaztype = :state"
                          " where kod = :kod",
                      {{"length", durationUntil(stored.zakaztimebegin, mark.time)}, {"master", mark.kod_swork},
                       {"dt", mark.day}, {"state", int(OrderState::Executed)}, {"kod", kod}});

    // Every service line is rewritten, ticked from whether its kod is in performedServices.
    for (const OrderServiceLine &line : OrderBook::serviceLines(db, kod))
        SqlQuery::run(db, "update ZSERVICE set ch = :ch where kod = :kod",
                      {{"ch", mark.performedServices.contains(line.kod)}, {"kod", line.kod}});

    for (const OrderGoodsLine &line : OrderBook::goodsLines(db, kod)) {
        const bool used = mark.usedGoods.contains(line.kod);
        // Only goods lines whose tick changed are touched.
        if (used == line.ch)
            continue;
        if (used) {
            takeFromStock(db, kod, mark, line.kod);
            SqlQuery::run(db, "update ZMATERIAL set ch = 1 where kod = :kod", {{"kod", line.kod}});
        } else {
            // Goods not used leave the order and go back to stock.
            SqlQuery::run(db, "delete from UMATERIAL where kod_zmaterial = :kod", {{"kod", line.kod}});
            SqlQuery::run(db, "delete from ZMATERIAL where kod = :kod", {{"kod", line.kod}});
        }
    }
    transaction.commit();
}

} // namespace WorkMarks
