#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>

class Database;

// One bonus or fine of an employee (BONUSWORK); the payroll counts it in
// the month of its date.
struct WorkBonusData {
    qint64 kod_swork = 0;
    QDate BonusData;
    Money BonusSumma;      // always positive, for a fine as well
    QString BonusPrim;     // the reason
    bool Shtraf = false;   // a fine
};

namespace WorkBonus {

// Refused without an employee, without a positive amount, or dated outside
// the employee's employment (before the hiring, after a dismissal).
qint64 add(Database &db, const WorkBonusData &bonus);
void edit(Database &db, qint64 kod, const WorkBonusData &bonus);
void remove(Database &db, qint64 kod);

} // namespace WorkBonus
