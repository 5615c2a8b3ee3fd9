#pragma once

#include "core/data_module.h"

#include <QDate>

class Database;

// Employees and the masters on shift.
Dataset dbWork(const Database &db);
// Masters (WRK) employed over the whole period: hired on or before its first
// day and dismissed on or after its last or not at all.
Dataset dbLookupWork(const Database &db, const Period &period);
Dataset dbLookupWork1(const Database &db);
// The working shifts (type 0) of one day with their employee: ID, Kod, WORKNAME...
Dataset dbSmena(const Database &db, const QDate &smenaday);

QList<DatasetDef> staffDatasets();
// Work done, bonuses and fines, the payroll calculation and salary payments.
QList<DatasetDef> payrollDatasets();
