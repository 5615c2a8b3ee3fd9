/*
 * Works out the cash desk's days from the cash rows in SKASSA and the closings stored in KASSADAY,
 * and locks or unlocks them. An open day is computed on demand. Its opening is the last earlier
 * closing's count plus the net cash of the days in between. Its income and expense are the day's
 * cash rows summed by pr_rash, and its order counts come from KO. Closing runs that computation
 * inside a transaction and stores the figures, with the counted amount, as a KASSADAY row; from
 * then on of() reads that row instead. Only the latest closed day can be reopened, and reopening
 * deletes its row so the next read computes the day again.
 */
#include "cash/cash_day.h"

#include "cash/cash_orders.h"
#include "core/date_time.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"

namespace {

// Formats a day as two-digit day, two-digit month and four-digit year, separated by dots, for the
// refusal messages.
QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// The net cash that went through the drawer from `from` up to (not
// including) `before`; `from` invalid counts from the first row.
Money cashBetween(const Database &db, const QDate &from, const QDate &before)
{
    // Both bounds are the start of a day, so every row dated `before` is excluded whatever its
    // time. Only cash rows (KassaMoney = 1) count, and COALESCE turns an empty range into 0 rather
    // than null.
    const QVariant total =
        from.isValid()
            ? SqlQuery::scalar(db, "select COALESCE(sum(KassaSumma), 0) from SKASSA where KassaMoney = 1 "
                                   "and KassaData >= :from and KassaData < :before",
                               {{"from", from.startOfDay()}, {"before", before.startOfDay()}})
            : SqlQuery::scalar(db, "select COALESCE(sum(KassaSumma), 0) from SKASSA where KassaMoney = 1 "
                                   "and KassaData < :before",
                               {{"before", before.startOfDay()}});
    return Money::fromUnits(total.toLongLong());
}

// The closing row of the last day closed before `day`.
struct LastClosing {
    QDate date;
    Money counted;
};

// Sorting descending with limit 1 yields the nearest closing strictly before the day, or nothing
// when no earlier day was closed.
std::optional<LastClosing> closingBefore(const Database &db, const QDate &day)
{
    SqlQuery query(db, "select DayDate, Counted from KASSADAY where DayDate < :day order by DayDate desc limit 1");
    query.bind("day", day);
    query.exec();
    if (!query.next())
        return std::nullopt;
    const Row<"KASSADAY"> row(query);
    return LastClosing{row.date("DayDate"), row.money("Counted")};
}

// The opening balance: the count of the last closing, carried over the
// cash of the days since; without any closing, all the cash ever taken.
Money openingOf(const Database &db, const QDate &day)
{
    // Counting from the day after the closing keeps the closed day's cash from being added twice,
    // since its count already contains it. For example, a closing counted at 500 on day 10, with
    // net cash of +120 over days 11 and 12, gives day 13 an opening of 620.
    if (const auto last = closingBefore(db, day))
        return last->counted + cashBetween(db, last->date.addDays(1), day);
    // With no closing at all, `from` is passed invalid, so cashBetween sums every cash row before
    // the day.
    return cashBetween(db, {}, day);
}

// The day's cash orders of each kind, as they stand.
void countOrders(const Database &db, CashDay &d)
{
    // Groups the day's KO rows by kotype. Any kind other than Incoming is counted into ordersOut,
    // and a kind with no rows leaves its count at 0.
    SqlQuery orders(db, "select kotype, count(*) as n from KO where kodata = :day group by kotype");
    orders.bind("day", d.date);
    orders.exec();
    while (orders.next())
        (orders.value("kotype").toInt() == int(CashOrderKind::Incoming) ? d.ordersIn : d.ordersOut) =
            orders.value("n").toInt();
}

// Computes an open day from the stored rows only; nothing is written.
CashDay worked(const Database &db, const QDate &day)
{
    CashDay d;
    d.date = day;
    d.opening = openingOf(db, day);
    // One query splits the day's cash rows by pr_rash: rows with pr_rash set sum into income, the
    // rest into expense. Expense rows are stored negative, so their sum is negated to keep expense
    // positive; rows of −300 and −200 give an expense of 500.
    SqlQuery sums(db, "select pr_rash, COALESCE(sum(KassaSumma), 0) as total from SKASSA where KassaMoney = 1 "
                      "and KassaData >= :from and KassaData < :before group by pr_rash");
    sums.bind("from", day.startOfDay());
    sums.bind("before", day.addDays(1).startOfDay());
    sums.exec();
    while (sums.next()) {
        const Money total = Money::fromUnits(sums.value("total").toLongLong());
        if (sums.value("pr_rash").toInt() != 0)
            d.income = total;
        else
            d.expense = -total;
    }
    // For example, an opening of 1 000, income of 700 and expense of 500 give an expected closing
    // of 1 200.
    d.closing = d.opening + d.income - d.expense;
    countOrders(db, d);
    return d;
}

} // namespace

namespace CashDays {

// Whether the day has a stored KASSADAY row decides the path: without one, the figures are
// computed live by worked().
CashDay of(const Database &db, const QDate &day)
{
    SqlQuery query(db, "select Opening, Income, Expense, Expected, Counted, Difference, Note, ClosedBy, ClosedAt "
                       "from KASSADAY where DayDate = :day");
    query.bind("day", day);
    query.exec();
    if (!query.next())
        return worked(db, day);
    // A closed day cannot change: its money is what was stored when it was
    // closed, and only its orders are counted.
    CashDay d;
    d.date = day;
    countOrders(db, d);
    const Row<"KASSADAY"> row(query);
    d.opening = row.money("Opening");
    d.income = row.money("Income");
    d.expense = row.money("Expense");
    // The stored Expected column holds the expected closing, not the counted amount.
    d.closing = row.money("Expected");
    d.closed = true;
    d.counted = row.money("Counted");
    d.difference = row.money("Difference");
    d.note = row.text("Note");
    d.closedBy = row.text("ClosedBy");
    d.closedAt = row.moment("ClosedAt");
    return d;
}

CashDay close(Database &db, const QDate &day, const Money &counted, const QString &note, const QString &user,
              const QDateTime &at)
{
    // The checks, the computation and the insert share one transaction, so a refused check leaves
    // no KASSADAY row. lastClosed is read inside it, so the ordering rule sees the current
    // closings.
    Transaction transaction(db);
    const QDate last = lastClosed(db);
    // Days close in increasing order: a day on or before the last closed one is refused, as is a
    // future day. The counted amount may not be negative and must fit as a payment.
    InputCheck("KASSADAY")
        .that(day.isValid(), QStringLiteral("Укажите день, кассу которого нужно закрыть!"))
        .that(day <= QDate::currentDate(), QStringLiteral("Нельзя закрыть кассу дня, который ещё не наступил!"))
        .that(!last.isValid() || day > last,
              QStringLiteral("Касса за %1 уже закрыта: закрыть можно только день после %1.").arg(dayText(last)))
        .that(!counted.isNegative(), QStringLiteral("Сумма в кассе не может быть меньше нуля!"))
        .payment(counted, QStringLiteral("Сумма в кассе"))
        .fits("Note", note, "Примечание")
        .done();
    // The figures are recomputed here rather than taken from the caller, so the stored row
    // reflects the cash rows as they stand at closing.
    CashDay d = worked(db, day);
    d.counted = counted;
    // For example, 1 150 counted against an expected 1 200 gives a difference of −50, which then
    // requires a non-blank note.
    d.difference = counted - d.closing;
    if (!d.difference.isZero() && note.trimmed().isEmpty())
        throw DomainError(QStringLiteral("В кассе %1, а должно быть %2. Укажите в примечании причину расхождения!")
                              .arg(counted.toDisplayString(), d.closing.toDisplayString()));
    d.closed = true;
    d.note = note.trimmed();
    d.closedBy = user;
    d.closedAt = at;
    Record<"KASSADAY"> row;
    row.set("DayDate", day)
        .set("Opening", d.opening)
        .set("Income", d.income)
        .set("Expense", d.expense)
        .set("Expected", d.closing)
        .set("Counted", d.counted)
        .set("Difference", d.difference)
        .set("Note", d.note)
        .set("ClosedBy", d.closedBy)
        .set("ClosedAt", d.closedAt)
        .insert(db);
    transaction.commit();
    return d;
}

void reopen(Database &db, const QDate &day)
{
    Transaction transaction(db);
    const QDate last = lastClosed(db);
    // A day after the last closed one is not closed. A day before it stays locked until the later
    // days are reopened first, so only the last closed day passes both checks.
    if (!last.isValid() || day > last)
        throw DomainError(QStringLiteral("Касса за %1 не закрыта.").arg(dayText(day)));
    if (day < last)
        throw DomainError(QStringLiteral("Касса закрыта и за %1: сначала откройте её.").arg(dayText(last)));
    // Deleting the row is the whole of reopening: the next of() for the day computes it again from
    // the cash rows.
    SqlQuery::run(db, "delete from KASSADAY where DayDate = :day", {{"day", day}});
    transaction.commit();
}

QDate lastClosed(const Database &db)
{
    // max over no rows yields null, which converts to an invalid QDate.
    return SqlQuery::scalar(db, "select max(DayDate) from KASSADAY").toDate();
}

} // namespace CashDays
