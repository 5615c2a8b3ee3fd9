#pragma once

#include <QtGlobal>

#include <functional>

class Database;

// The document numbers kept in SPARAM: each counter holds the last number
// given out.
enum class Counter {
    Order,            // ZAKAZNOMER
    Client,           // CLIENTNOMER
    Employee,         // worknomer, the personnel number
    Subscription,     // ABONEMENTNOMER
    PayrollSheet,     // SALARYNOMER
    GoodsReceipt,     // umaterialnum
    IncomeCashOrder,  // KO1
    ExpenseCashOrder, // KO2
};

// Every window proposes and every command takes a document number here, so
// the rule "the counter + 1 is offered, the number saved becomes the
// counter" lives in one place.
namespace Counters {

// The counter as it stands: the last number given out.
qint64 current(const Database &db, Counter counter);

// The number a new document is offered: the counter + 1. A personnel number
// another employee already carries is passed over for the next free one, so
// a card never starts out refused. Only a proposal: the saving command takes
// it (take) and may move it on.
qint64 propose(const Database &db, Counter counter);

// Moves the counter on by one and returns it, in one statement: the number
// of a document nobody types (a booked order), safe when several
// workstations take one at the same moment. Inside a transaction.
qint64 next(Database &db, Counter counter);

// Takes the number a document is saved with, stores it as the counter and
// returns it. A number typed by the user is stored as typed, also when lower
// than the counter. A number left as the window proposed it (`proposed`, 0
// when nothing was proposed) that another workstation has taken meanwhile
// (the counter has reached it) moves on to the next free one, taken with the
// counter row locked, so two workstations saving one proposal at once land
// under two numbers. Runs inside the saving command's transaction, so a
// refused save leaves the counter as it was. `inUse`, when given, says which
// numbers a document of that kind already carries (a cash order's number in
// its year): a proposal moves past them too.
qint64 take(Database &db, Counter counter, qint64 number, qint64 proposed = 0,
            const std::function<bool(qint64)> &inUse = {});

} // namespace Counters
