#pragma once

#include <QtGlobal>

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
// a card never starts out refused.
qint64 propose(const Database &db, Counter counter);

// Moves the counter on by one and returns it, in one statement: the number
// of a document nobody types (a booked order), safe when several
// workstations take one at the same moment. Inside a transaction.
qint64 next(Database &db, Counter counter);

// Stores the number a document was saved with as the counter, also when it
// is lower than the counter (the user typed it). Runs inside the saving
// command's transaction, so a refused save leaves the counter as it was.
void take(Database &db, Counter counter, qint64 number);

} // namespace Counters
