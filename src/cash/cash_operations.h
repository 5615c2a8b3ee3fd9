#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QString>

class Database;

// One cash desk operation, a row of SKASSA, as the cash journal, the order
// payment, the subscription sale and the salary payment record it.
struct CashOperation {
    QDateTime KassaData;       // the moment of the operation
    bool pr_rash = true;       // true: income ("Приход"), false: expense ("Расход")
    bool KassaMoney = true;    // true: cash, false: non-cash
    // The amount as the user typed it. An expense is stored negated, so the
    // sums of the cash desk give net amounts.
    Money amount;
    qint64 kod_sarticle = 0;   // the cash desk article, 0 for none
    qint64 kod_sclient = 0;    // the client the money came from or went to
    qint64 kod_swork = 0;      // the employee
    qint64 kod_zplan = 0;      // the order paid
    qint64 kod_salary = 0;     // the payroll sheet paid out
    QString KassaPrim;         // the note, also the basis of its cash order
    // The name a cash order issued with the operation is made out to; empty
    // takes the client's or the employee's name.
    QString person;
};

// What a save wrote: the cash row and the cash order that goes with it (0 for none).
struct SavedCashOperation {
    qint64 kod = 0;
    qint64 kod_ko = 0;
};

// The writes of the cash desk's operations. Each runs in one transaction.
namespace CashOperations {

// Records an operation; refuses one without a date or with a negative amount. With `cashOrder` and cash money a cash order of the
// operation's kind (income: КО-1, expense: КО-2) is issued under the next
// number of its kind and linked to the row; non-cash money never gets one.
SavedCashOperation add(Database &db, const CashOperation &operation, bool cashOrder = false);

// Changes the money of an operation: moment, kind, cash or not, amount,
// article and note. The client, employee, order and payroll sheet it
// belongs to stay. A cash order the row already has stays its one cash
// order: same number, brought up to date with the row (an operation turned
// to the other kind takes the next number of that kind); money turned
// non-cash loses it. A row without one gets one with `cashOrder` as `add`.
SavedCashOperation edit(Database &db, qint64 kod, const CashOperation &operation, bool cashOrder = false);

// Removes an operation together with the cash order linked to it.
void remove(Database &db, qint64 kod);

// The operation as stored, its amount unsigned again; refuses a key that
// is not there.
CashOperation read(const Database &db, qint64 kod);

// The key of the cash order linked to an operation, 0 for none.
qint64 cashOrderOf(const Database &db, qint64 kod);

} // namespace CashOperations
