#pragma once

#include <QTime>

class Database;
struct OnlineBookingSettings;

// The one row of SPARAM: the salon's hours and planner slot, working hours
// per day, VAT and the last numbers given to documents.
struct ProgramParams {
    QTime TIMESTART;
    QTime TIMEEND;
    QTime TIMEIND;        // the length of one planner slot
    qint64 CLIENTNOMER = 0;
    qint64 ZAKAZNOMER = 0;
    qint64 ABONEMENTNOMER = 0;
    qint64 SALARYNOMER = 0;
    qint64 KO1 = 0;
    qint64 KO2 = 0;
    qint64 PRNDS = 0;
    qint64 HOUROFDAY = 0;
    qint64 LENGTHKOD = 0;
    qint64 worknomer = 0;
    qint64 umaterialnum = 0;
};

namespace ProgramParamsStore {

ProgramParams read(const Database &db);
// Refuses, with the reason and storing nothing, a slot under a minute, a
// closing time not after the opening time, a VAT or hours per day out of
// range and negative counters.
void write(Database &db, const ProgramParams &params);
// «Настройка параметров» saves both at once: either refused, neither is stored.
void write(Database &db, const ProgramParams &params, const OnlineBookingSettings &online);

} // namespace ProgramParamsStore
