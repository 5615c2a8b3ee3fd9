#pragma once

#include "core/db/dataset.h"
#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

class TDM;

// One employee's pay for a month, as the payroll dialog shows it and the
// payroll sheet stores it. The money parts are whole kopecks.
struct PayrollRow {
    qint64 kod_swork = 0;
    QString numtabclient;   // the personnel number
    QString name;
    qint64 otrabotano = 0;  // whole hours of the working shifts
    Money oklad;            // the salary for the hours worked
    Money sdelnoe;          // the share of the work done
    Money Premiistrafi;     // bonuses less fines
    Money Otpusknie;        // leave pay
    Money Bolnichnie;       // sick pay
    Money ItogNachislenie() const { return oklad + sdelnoe + Premiistrafi + Otpusknie + Bolnichnie; }
};

// A month of the payroll: its year and month number.
struct PayrollMonth {
    int year = 0;
    int month = 0;
    QDate first() const { return QDate(year, month, 1); }
};

namespace PayrollCalculation {

// Every employee counting in the month with the parts of their pay, from
// dbRashetSalary, each part rounded to kopecks half to even. A part the
// month cannot give (no calendar hours) is 0.
QList<PayrollRow> calculate(const TDM &dm, const PayrollMonth &month);
// The rows as a list shows them: one row each with the fields named as in
// PayrollRow, ItogNachislenie among them.
Dataset asDataset(const QList<PayrollRow> &rows);
// The sheet's total: the sum of its rows.
Money total(const QList<PayrollRow> &rows);
// A new sheet is for the month before `today`: in January, December of the
// year before.
PayrollMonth proposedMonth(const QDate &today);

} // namespace PayrollCalculation
