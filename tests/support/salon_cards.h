#pragma once

#include "clients/client_directory.h"
#include "staff/employee_directory.h"

#include <QDate>

// What a card in a directory window would hand its command: the fewest
// fields a save accepts, for tests that add clients and employees.
namespace SalonCards {

inline ClientData client(const QString &name, qint64 number, qint64 cardType = 0)
{
    ClientData c;
    c.CLIENTFIO = name;
    c.CLIENTKOD = number;
    c.kod_skarta = cardType;
    return c;
}

// A master on 40 % from 10.01.2026.
inline EmployeeData employee(const QString &name, qint64 number)
{
    EmployeeData e;
    e.WORKNAME = name;
    e.tabnomerint = number;
    e.DATAIN = QDate(2026, 1, 10);
    e.CANPR = true;
    e.PR = 40;
    return e;
}

} // namespace SalonCards
