#pragma once

#include "staff/payroll_calculation.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

class Database;

// A payroll sheet as the payroll dialog hands it to the journal.
struct PayrollSheet {
    QString salarynomer;
    QDate salarydata;
    PayrollMonth month;
    QList<PayrollRow> rows;
    qint64 proposed = 0;         // the number the dialog offered, 0 for none (Counters::take)
};

// How a payroll sheet is paid out from the cash desk.
struct SalaryPayment {
    QDate day;
    bool inCash = true;          // "Наличными"; else "Безналичный"
    bool printKo = false;        // issue an outgoing cash order (cash only)
    QString note;
};

// The payroll journal's writes (SALARY, WORKPAYSALARY and the payments in
// SKASSA). The salon keeps one sheet per month: saving a month that has a
// sheet overwrites that sheet.
namespace PayrollJournal {

// The sheet a save for `month` writes: the month's sheet when there is one,
// else the sheet being changed (0 when adding, a new sheet is made).
qint64 sheetToSave(const Database &db, qint64 changing, const PayrollMonth &month);
bool hasPayments(const Database &db, qint64 kod);

// Saves the sheet with its total (the sum of its rows) and replaces the
// month's employee rows. A new sheet takes the payroll sheet counter; an
// existing one keeps its number. With dropPayments the sheet's earlier
// payments leave the cash desk, so it can be paid again. Refuses a sheet
// without rows. Returns the sheet saved.
qint64 save(Database &db, qint64 changing, const PayrollSheet &sheet, bool dropPayments);

// Removes the sheet, its month's employee rows and its payments.
void remove(Database &db, qint64 kod);

// The note a payment carries: "Оплата труда № 5 от 01.04.2026".
QString paymentNote(const Database &db, qint64 kod);

// Pays the sheet's whole total from the cash desk, at `time` on the
// payment day, under the article "Оплата труда". Refuses a sheet that has
// a payment already, and one whose total is below zero. Returns the
// outgoing cash order issued, 0 for none.
qint64 pay(Database &db, qint64 kod, const SalaryPayment &payment, const QTime &time);

} // namespace PayrollJournal
