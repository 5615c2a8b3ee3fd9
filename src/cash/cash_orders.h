#pragma once

#include "core/money.h"
#include "core/percent.h"

#include <QDate>
#include <QTime>
#include <QString>

class Database;

// The kind of a cash order as KO.kotype keeps it; the number is also the
// form's own ("КО-1", "КО-2") and each kind is numbered apart.
enum class CashOrderKind {
    Incoming = 1,   // КО-1: money entering the cash desk
    Outgoing = 2,   // КО-2: money leaving it
};

// A cash order, a row of KO: the paper that goes with money entering
// (КО-1) or leaving (КО-2) the cash desk.
struct CashOrder {
    CashOrderKind kotype = CashOrderKind::Incoming;
    qint64 konomer = 0;        // numbered separately for each kind
    QDate kodata;
    QString kodeb = QStringLiteral("50-1");
    QString kokredit;
    Money kosumma;             // unsigned
    Percent koprnds;           // the VAT percent printed on it
    QString kofio;             // received from / paid to
    QString koosn;             // the basis
    QString komainname;        // the salon's name when it was issued
    qint64 proposed = 0;       // the number the window offered, 0 for none (Counters::take)
};

// The cash row a cash order of the journal is posted with ("Провести по
// кассе"): cash money without an article, signed by the order's kind.
struct CashOrderPosting {
    qint64 kod_sclient = 0;
    qint64 kod_swork = 0;
};

namespace CashOrders {

// The number a new cash order of that kind dated `day` is offered: its
// counter + 1, or the next one that no order of the kind has in that year.
qint64 proposeNumber(const Database &db, CashOrderKind kotype, const QDate &day = QDate::currentDate());

// Issues a cash order under its own number, which becomes the counter of
// its kind (also when lower: the user typed it), with the salon's full name
// of today. A typed number that another order of the kind has in that year
// is refused with a message naming that order; a number left as proposed
// that another workstation took meanwhile moves on to the next free one.
// Returns its key.
qint64 issue(Database &db, const CashOrder &order);

// Issues a cash order and posts it to the cash desk in one transaction: a
// new cash row made out to the person, dated on the order's day at `time`.
qint64 issueAndPost(Database &db, const CashOrder &order, const CashOrderPosting &posting, const QTime &time);

// Changes a cash order. It keeps its number unless the user changed it,
// and the salon's name it was issued with. An order moved to the other kind
// takes its number in that kind's sequence. A new number, or its own in
// another year, that another order of the kind carries there is refused
// (its own moves on instead). With `posting` its cash row is
// written afresh (made when missing) with the person given, else the row
// stays as it is.
void edit(Database &db, qint64 kod, const CashOrder &order, const CashOrderPosting *posting, const QTime &time);

// Issues a cash order for an existing cash row (one recorded without it)
// and, with `posting`, rewrites the row from the order and links it.
qint64 issueForOperation(Database &db, qint64 kod_skassa, const CashOrder &order,
                         const CashOrderPosting *posting, const QTime &time);

// Brings the cash order of an edited cash operation up to date: kind, day,
// amount, person and basis. It keeps its number (an operation turned to
// the other kind takes the next number of that kind), its VAT percent and
// the salon's name it was issued with. Inside the operation's command.
void updateForOperation(Database &db, qint64 kod, bool income, const QDate &day, const Money &amount,
                        const QString &person, const QString &basis);

// Removes a cash order with the cash row posted for it; the counters stay.
void remove(Database &db, qint64 kod);

// The order as stored; refuses a key that is not there.
CashOrder read(const Database &db, qint64 kod);

} // namespace CashOrders

namespace CashOrders {

// The name a cash order is made out to: the client's, else the employee's,
// else empty.
QString personName(const Database &db, qint64 kod_sclient, qint64 kod_swork);

// The VAT an amount holds at the rate: amount × rate / (100 + rate), to
// kopecks, half to even; none at a rate of 0.
Money vatIncluded(const Money &amount, const Percent &rate);

// The cash order an operation of that kind issues: dated on its day, for
// the amount as typed, with the salon's VAT percent; debit "50-1", and
// credit "50-1" for an expense.
CashOrder forOperation(const Database &db, bool income, const QDate &day, const Money &amount,
                       const QString &person, const QString &basis);

} // namespace CashOrders
