/*
 * Keeps the cash orders in KO and the SKASSA cash rows that post them in step, and hands out order
 * numbers. Numbers run per kind and per calendar year. holderOf finds another order of the kind
 * holding a number in that year, and takeNumber settles a number through Counters: a typed clash
 * is refused, while a kept proposal is checked against taken numbers by a callback. issue inserts
 * an order, issueAndPost and issueForOperation also write its cash row, edit and
 * updateForOperation rewrite it, and remove deletes the order with its rows. Each wraps its writes
 * in a Transaction, and the composite functions call issue or edit inside their own.
 */
#include "cash/cash_orders.h"

#include "core/counters.h"
#include "core/date_time.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/directories/organisation_details.h"
#include "core/directories/program_params.h"
#include "core/errors.h"

namespace {

// Each kind has its own counter, and any kind other than Outgoing uses the income counter.
Counter counterOf(CashOrderKind kotype)
{
    return kotype == CashOrderKind::Outgoing ? Counter::ExpenseCashOrder : Counter::IncomeCashOrder;
}

void check(const CashOrder &o)
{
    // Only the two kinds are accepted, the number must be positive and the amount not negative,
    // and each text must fit its column.
    InputCheck("KO")
        .that(o.kotype == CashOrderKind::Incoming || o.kotype == CashOrderKind::Outgoing,
              QStringLiteral("Укажите вид кассового ордера!"))
        .that(o.kodata.isValid(), QStringLiteral("Укажите дату кассового ордера!"))
        .that(o.konomer > 0, QStringLiteral("Укажите номер кассового ордера!"))
        .that(!(o.kosumma < Money()), QStringLiteral("Сумма не может быть меньше нуля!"))
        .payment(o.kosumma, QStringLiteral("Сумма"))
        .fits("kodeb", o.kodeb, "Дебет")
        .fits("kokredit", o.kokredit, "Кредит")
        .fits("kofio", o.kofio, "Ф.И.О.")
        .fits("koosn", o.koosn, "Основание")
        .done();
}

// komainname is not set here: issue adds it on insert, and an update through this row does not set
// it.
Record<"KO"> orderRow(const CashOrder &o)
{
    Record<"KO"> row;
    row.set("konomer", o.konomer)
        .set("kotype", o.kotype)
        .set("kodata", o.kodata)
        .set("kodeb", o.kodeb)
        .set("kokredit", o.kokredit)
        .set("kosumma", o.kosumma)
        .set("koprnds", o.koprnds)
        .set("kofio", o.kofio)
        .set("koosn", o.koosn);
    return row;
}

// The cash row of a cash order: cash money, signed by the order's kind, the
// basis as its note.
Record<"SKASSA"> postingRow(const CashOrder &o, const QTime &time, qint64 kod_ko)
{
    // The amount is stored signed, positive for incoming and negative otherwise, so sums over
    // SKASSA give net cash; an outgoing order of 300 posts −300.
    const bool income = o.kotype == CashOrderKind::Incoming;
    Record<"SKASSA"> row;
    row.set("KO", true)
        .set("KassaMoney", true)
        .set("KassaPrim", o.koosn)
        .set("KassaSumma", income ? o.kosumma : -o.kosumma)
        .set("KassaData", QDateTime(o.kodata, time))
        .set("pr_rash", income)
        .set("kod_ko", kod_ko);
    return row;
}

// Another cash order of the kind that carries the number in the day's year
// ("КО-1 №7 от 02.03.2026"), empty when there is none: numbers start again
// each year, and within one a number names one order of its kind.
QString holderOf(const Database &db, CashOrderKind kotype, qint64 konomer, const QDate &day, qint64 except)
{
    // The match is limited to the calendar year of `day` and skips the order `except`, so an order
    // being edited does not clash with its own number; 0 means none is skipped. The earliest
    // holder is reported.
    SqlQuery query(db, "select kodata from KO where kotype = :kotype and konomer = :konomer"
                       " and kodata >= :from and kodata < :before and kod <> :except order by kodata, kod");
    query.bind("kotype", int(kotype))
        .bind("konomer", konomer)
        .bind("from", DateTime::dateValue(QDate(day.year(), 1, 1)))
        .bind("before", DateTime::dateValue(QDate(day.year() + 1, 1, 1)))
        .bind("except", except);
    query.exec();
    if (!query.next())
        return {};
    return QStringLiteral("КО-%1 №%2 от %3")
        .arg(int(kotype))
        .arg(konomer)
        .arg(Row<"KO">(query).date("kodata").toString(QStringLiteral("dd.MM.yyyy")));
}

void refuseTaken(const Database &db, const CashOrder &o, qint64 except)
{
    const QString holder = holderOf(db, o.kotype, o.konomer, o.kodata, except);
    if (!holder.isEmpty())
        throw DomainError(QStringLiteral("Кассовый ордер %1 уже есть: укажите другой номер!").arg(holder));
}

// An order counts as kept as proposed only when a proposal was made and the number was left equal
// to it.
bool keptAsProposed(const CashOrder &o)
{
    return o.proposed > 0 && o.konomer == o.proposed;
}

// The number the order is saved under, which becomes the counter of its
// kind: a typed one that another order of the kind has in that year is
// refused, one left as proposed moves on past the numbers taken.
qint64 takeNumber(Database &db, const CashOrder &o, qint64 except)
{
    if (!keptAsProposed(o))
        refuseTaken(db, o, except);
    // The callback tells Counters::take whether a candidate number already has a holder of the
    // kind in the order's year, leaving out `except`.
    return Counters::take(db, counterOf(o.kotype), o.konomer, o.proposed, [&](qint64 n) {
        return !holderOf(db, o.kotype, n, o.kodata, except).isEmpty();
    });
}

qint64 postedRow(const Database &db, qint64 kod_ko)
{
    // Gives the lowest Kod among the cash rows linked to the order, or 0 when there is none. The
    // kod_ko <> 0 condition stops an order key of 0 from matching unlinked rows.
    return SqlQuery::scalar(db, "select Kod from SKASSA where kod_ko = :kod and kod_ko <> 0 order by Kod",
                            {{"kod", kod_ko}})
        .toLongLong();
}

} // namespace

namespace CashOrders {

qint64 proposeNumber(const Database &db, CashOrderKind kotype, const QDate &day)
{
    // Starts from the counter's proposal and steps past every number already held in the day's
    // year; a proposal of 7, with 7 and 8 taken, yields 9. Nothing is written.
    qint64 number = Counters::propose(db, counterOf(kotype));
    while (!holderOf(db, kotype, number, day, 0).isEmpty())
        ++number;
    return number;
}

qint64 issue(Database &db, const CashOrder &order)
{
    Transaction transaction(db);
    check(order);
    CashOrder numbered = order;
    // The caller's konomer is replaced by the one takeNumber settles.
    numbered.konomer = takeNumber(db, order, 0);
    // komainname is the organisation's full name at the time of issue, stored with the order.
    const qint64 kod =
        orderRow(numbered).set("komainname", OrganisationDetails::fullName(OrganisationDetails::read(db))).insert(db);
    transaction.commit();
    return kod;
}

qint64 issueAndPost(Database &db, const CashOrder &order, const CashOrderPosting &posting, const QTime &time)
{
    Transaction transaction(db);
    // The cash row is inserted only after issue, because it needs the new order's key as kod_ko.
    const qint64 kod = issue(db, order);
    postingRow(order, time, kod).set("kod_sclient", posting.kod_sclient).set("kod_swork", posting.kod_swork).insert(db);
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const CashOrder &order, const CashOrderPosting *posting, const QTime &time)
{
    Transaction transaction(db);
    // The stored order is read before the check, so an unknown key is refused first.
    const CashOrder before = read(db, kod);
    check(order);
    CashOrder numbered = order;
    // Moved to the other kind, the order uses up a number of that kind's
    // sequence, so the next order of the kind does not repeat it.
    if (before.kotype != order.kotype)
        numbered.konomer = takeNumber(db, order, kod);
    else if ((order.konomer != before.konomer || order.kodata.year() != before.kodata.year())
             && !holderOf(db, order.kotype, order.konomer, order.kodata, kod).isEmpty()) {
        // Its own number, clashing only because the order moved to another
        // year, moves on like a proposal; a number typed anew is refused.
        if (keptAsProposed(order) && order.konomer == before.konomer)
            numbered.konomer = takeNumber(db, order, kod);
        else
            refuseTaken(db, order, kod);
    }
    orderRow(numbered).update(db, kod);
    if (posting) {
        // Without a posting, only the order is rewritten. With one, the first linked cash row is
        // updated, or a new row is inserted when none is linked.
        const qint64 row = postedRow(db, kod);
        Record<"SKASSA"> values = postingRow(order, time, kod);
        // A posting that names no one keeps the person the row already has.
        if (posting->kod_sclient != 0 || posting->kod_swork != 0 || row == 0)
            values.set("kod_sclient", posting->kod_sclient).set("kod_swork", posting->kod_swork);
        if (row == 0)
            values.insert(db);
        else
            values.update(db, row);
    }
    transaction.commit();
}

qint64 issueForOperation(Database &db, qint64 kod_skassa, const CashOrder &order, const CashOrderPosting *posting,
                         const QTime &time)
{
    Transaction transaction(db);
    // The cash row's existence is checked before the order is issued, so a missing row is refused
    // before any number is taken.
    Directory::requireRow(db, "SKASSA", "Kod", kod_skassa, QStringLiteral("Кассовая операция не найдена!"));
    const qint64 kod = issue(db, order);
    // Only with a posting is the cash row rewritten, including its kod_ko link to the new order.
    if (posting)
        postingRow(order, time, kod)
            .set("kod_sclient", posting->kod_sclient)
            .set("kod_swork", posting->kod_swork)
            .update(db, kod_skassa);
    transaction.commit();
    return kod;
}

void updateForOperation(Database &db, qint64 kod, bool income, const QDate &day, const Money &amount,
                        const QString &person, const QString &basis)
{
    Transaction transaction(db);
    CashOrder o = read(db, kod);
    const CashOrderKind kotype = income ? CashOrderKind::Incoming : CashOrderKind::Outgoing;
    // Changing kind resets kokredit and proposes a number from the new kind's sequence for the new
    // day.
    if (o.kotype != kotype) {
        o.kotype = kotype;
        o.kokredit = income ? QString() : QStringLiteral("50-1");
        o.konomer = proposeNumber(db, kotype, day);
    }
    // Setting proposed equal to the number marks it as kept as proposed, so edit moves it past a
    // holder instead of refusing it when it clashes.
    o.proposed = o.konomer;
    o.kodata = day;
    o.kosumma = amount;
    o.kofio = person;
    o.koosn = basis;
    // No posting is passed, so the cash row itself is left for the caller to write.
    edit(db, kod, o, nullptr, {});
    transaction.commit();
}

Money vatIncluded(const Money &amount, const Percent &rate)
{
    // A zero or negative rate gives no VAT.
    return rate.units() <= 0 ? Money() : amount.includedPercent(rate);
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    // Linked cash rows are deleted first, then the order; kod_ko <> 0 stops a key of 0 from
    // deleting unlinked rows.
    SqlQuery::run(db, "delete from SKASSA where kod_ko = :kod and kod_ko <> 0", {{"kod", kod}});
    SqlQuery::run(db, "delete from KO where kod = :kod", {{"kod", kod}});
    transaction.commit();
}

CashOrder read(const Database &db, qint64 kod)
{
    SqlQuery query(db, "select kotype, konomer, kodata, kodeb, kokredit, kosumma, koprnds, kofio, koosn, komainname "
                       "from KO where kod = :kod");
    query.bind("kod", kod);
    query.exec();
    // A key with no order is refused with a DomainError.
    if (!query.next())
        throw DomainError(QStringLiteral("Кассовый ордер не найден!"));
    const Row<"KO"> stored(query);
    CashOrder o;
    o.kotype = stored.as<CashOrderKind>("kotype");
    o.konomer = stored.integer("konomer");
    o.kodata = stored.date("kodata");
    o.kodeb = stored.text("kodeb");
    o.kokredit = stored.text("kokredit");
    o.kosumma = stored.money("kosumma");
    o.koprnds = stored.percent("koprnds");
    o.kofio = stored.text("kofio");
    o.koosn = stored.text("koosn");
    o.komainname = stored.text("komainname");
    return o;
}

QString personName(const Database &db, qint64 kod_sclient, qint64 kod_swork)
{
    // A client takes precedence over an employee, and with neither the name is empty.
    if (kod_sclient != 0)
        return SqlQuery::scalar(db, "select CLIENTFIO from SCLIENT where kod = :kod", {{"kod", kod_sclient}}).toString();
    if (kod_swork != 0)
        return SqlQuery::scalar(db, "select WORKNAME from SWORK where ID = :kod", {{"kod", kod_swork}}).toString();
    return {};
}

CashOrder forOperation(const Database &db, bool income, const QDate &day, const Money &amount, const QString &person,
                       const QString &basis)
{
    CashOrder o;
    o.kotype = income ? CashOrderKind::Incoming : CashOrderKind::Outgoing;
    // konomer and proposed start equal, so a number left unedited counts as kept as proposed when
    // it is issued.
    o.konomer = o.proposed = proposeNumber(db, o.kotype, day);
    o.kodata = day;
    o.kokredit = income ? QString() : QStringLiteral("50-1");
    o.kosumma = amount;
    // The VAT rate comes from the program parameters as they stand when the order is made.
    o.koprnds = Percent::fromWhole(ProgramParamsStore::read(db).PRNDS);
    o.kofio = person;
    o.koosn = basis;
    return o;
}

} // namespace CashOrders
