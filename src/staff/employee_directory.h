#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>

class Database;

// What the employee card saves for one employee.
struct EmployeeData {
    qint64 tabnomerint = 0;        // personnel number
    QString WORKNAME;
    QDate MDAY;                    // invalid: not given
    QString ADRESS;
    QString TEL;
    QString JOB;
    QString PASPORTNOMER;
    QString PASPORTSERIA;
    QDate PASPORTDATA;
    QString PASPORTVIDAN;
    QString INFO;
    QDate DATAIN;                  // hiring date, required
    bool OUTB = false;             // dismissed
    QDate DATAOUT;                 // required when dismissed, stored only then
    bool CANPR = false;            // paid a percent of the work done
    double PR = 0;                 // that percent; stored as a whole number
    bool CANSALARY = false;        // paid a monthly salary
    Money SALARY;
    bool WRK = true;               // works with clients (a master)
    bool ONLINE = false;           // offered on the salon's online booking page
    qint64 proposed = 0;           // the number the card offered, 0 for none (Counters::take)
};

// The writes of the employee directory (table SWORK).
namespace EmployeeDirectory {

// Adds an employee and returns its ID; the personnel-number counter
// worknomer becomes the number entered, also when it is lower. A number
// left as proposed that another workstation took meanwhile moves on to the
// next free one.
qint64 add(Database &db, const EmployeeData &employee);
void edit(Database &db, qint64 id, const EmployeeData &employee);
// Removes the employee's row only: orders, shifts and payroll rows stay.
void remove(Database &db, qint64 id);

} // namespace EmployeeDirectory
