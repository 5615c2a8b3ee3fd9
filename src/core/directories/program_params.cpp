/*
 * Maps the single SPARAM row to ProgramParams and back. Times are stored as seconds after midnight
 * and turned into QTime on reading, and the VAT goes through Percent on writing. write validates
 * with check before touching the database, so a refused value stores nothing, and it puts back a
 * missing row before updating it. The three-argument write wraps both this store and the online
 * booking store in one outer transaction.
 */
#include "core/directories/program_params.h"

#include "core/datasets/directory_datasets.h"
#include "core/db/database.h"
#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/online_booking_settings.h"
#include "core/errors.h"

namespace ProgramParamsStore {

namespace {

// Stored seconds become a time of day: 3600 gives 01:00. A value of a day or more wraps past
// midnight, as QTime::addSecs does.
QTime timeOf(const Dataset &rows, QStringView column)
{
    return QTime(0, 0).addSecs(int(rows.integer(0, column)));
}

// Seconds from midnight: 01:30 gives 5400.
qint64 secondsOf(const QTime &time) { return QTime(0, 0).secsTo(time); }
Seconds timeOfDay(const QTime &time) { return Seconds{secondsOf(time)}; }

// Throws on the first rule broken. Validity is tested first, because comparing or measuring an
// invalid QTime gives no usable answer.
void check(const ProgramParams &p)
{
    if (!p.TIMESTART.isValid() || !p.TIMEEND.isValid() || !p.TIMEIND.isValid())
        throw DomainError(QStringLiteral("Укажите время работы и интервал сетки."));
    if (p.TIMEEND <= p.TIMESTART)
        throw DomainError(QStringLiteral("Время окончания работы должно быть позже времени начала."));
    // Zero is tested before the under-a-minute rule so that it gets its own message; 00:00:30
    // passes this test and fails the next.
    if (secondsOf(p.TIMEIND) == 0)
        throw DomainError(QStringLiteral("Временной интервал сетки не может быть нулевым."));
    // The journal lays its rows out in whole minutes.
    if (secondsOf(p.TIMEIND) < 60)
        throw DomainError(QStringLiteral("Временной интервал сетки должен быть не меньше минуты."));
    // PRNDS is in whole percents here, so 0 to 100 inclusive.
    if (p.PRNDS < 0 || p.PRNDS > 100)
        throw DomainError(QStringLiteral("% НДС должен быть от 0 до 100."));
    if (p.HOUROFDAY < 0 || p.HOUROFDAY > 24)
        throw DomainError(QStringLiteral("Количество рабочих часов в день должно быть от 0 до 24."));
    // HOUROFDAY is range-checked above; every other counter only has to be non-negative.
    for (qint64 counter : {p.CLIENTNOMER, p.ZAKAZNOMER, p.ABONEMENTNOMER, p.SALARYNOMER, p.KO1, p.KO2,
                           p.LENGTHKOD, p.worknomer, p.umaterialnum})
        if (counter < 0)
            throw DomainError(QStringLiteral("Номера документов не могут быть отрицательными."));
}

} // namespace

// With no row this returns the defaults: invalid times and zero counters, which check would refuse
// if written back.
ProgramParams read(const Database &db)
{
    const Dataset rows = dbParam(db);
    ProgramParams p;
    if (rows.rowCount() == 0)
        return p;
    p.TIMESTART = timeOf(rows, u"TIMESTART");
    p.TIMEEND = timeOf(rows, u"TIMEEND");
    p.TIMEIND = timeOf(rows, u"TIMEIND");
    p.CLIENTNOMER = rows.integer(0, u"CLIENTNOMER");
    p.ZAKAZNOMER = rows.integer(0, u"ZAKAZNOMER");
    p.ABONEMENTNOMER = rows.integer(0, u"ABONEMENTNOMER");
    p.SALARYNOMER = rows.integer(0, u"SALARYNOMER");
    p.KO1 = rows.integer(0, u"KO1");
    p.KO2 = rows.integer(0, u"KO2");
    // Read back as the stored integer, while write passes it through Percent::fromWhole.
    p.PRNDS = rows.integer(0, u"PRNDS");
    p.HOUROFDAY = rows.integer(0, u"HOUROFDAY");
    p.LENGTHKOD = rows.integer(0, u"LENGTHKOD");
    p.worknomer = rows.integer(0, u"worknomer");
    p.umaterialnum = rows.integer(0, u"umaterialnum");
    return p;
}

void write(Database &db, const ProgramParams &p)
{
    check(p);
    // The transaction opens only after check, so a refused value opens nothing.
    Transaction transaction(db);
    // The table keeps exactly one row; a file that lost it gets it back.
    if (SqlQuery::scalar(db, "select count(*) from SPARAM").toLongLong() == 0)
        Record<"SPARAM">().set("TIMESTART", Seconds{0}).insert(db);
    // Sets every column, overwriting the TIMESTART of 0 on a placeholder row just inserted above.
    Record<"SPARAM">()
        .set("TIMESTART", timeOfDay(p.TIMESTART))
        .set("TIMEEND", timeOfDay(p.TIMEEND))
        .set("TIMEIND", timeOfDay(p.TIMEIND))
        .set("CLIENTNOMER", p.CLIENTNOMER)
        .set("ZAKAZNOMER", p.ZAKAZNOMER)
        .set("ABONEMENTNOMER", p.ABONEMENTNOMER)
        .set("SALARYNOMER", p.SALARYNOMER)
        .set("KO1", p.KO1)
        .set("KO2", p.KO2)
        .set("PRNDS", Percent::fromWhole(p.PRNDS))
        .set("HOUROFDAY", p.HOUROFDAY)
        .set("LENGTHKOD", p.LENGTHKOD)
        .set("worknomer", p.worknomer)
        .set("umaterialnum", p.umaterialnum)
        .updateAll(db);
    transaction.commit();
}

// The outer transaction spans both writes, each of which opens its own transaction inside it.
void write(Database &db, const ProgramParams &params, const OnlineBookingSettings &online)
{
    Transaction transaction(db);
    write(db, params);
    OnlineBookingSettingsStore::write(db, online);
    transaction.commit();
}

} // namespace ProgramParamsStore
