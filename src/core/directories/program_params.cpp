#include "core/directories/program_params.h"

#include "core/datasets/directory_datasets.h"
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"

namespace ProgramParamsStore {

namespace {

QTime timeOf(const Dataset &rows, QStringView column)
{
    return QTime(0, 0).addSecs(int(rows.integer(0, column)));
}

qint64 secondsOf(const QTime &time) { return QTime(0, 0).secsTo(time); }

void check(const ProgramParams &p)
{
    if (!p.TIMESTART.isValid() || !p.TIMEEND.isValid() || !p.TIMEIND.isValid())
        throw DomainError(QStringLiteral("Укажите время работы и интервал сетки."));
    if (p.TIMEEND <= p.TIMESTART)
        throw DomainError(QStringLiteral("Время окончания работы должно быть позже времени начала."));
    if (secondsOf(p.TIMEIND) == 0)
        throw DomainError(QStringLiteral("Временной интервал сетки не может быть нулевым."));
    if (p.PRNDS < 0 || p.PRNDS > 100)
        throw DomainError(QStringLiteral("% НДС должен быть от 0 до 100."));
    if (p.HOUROFDAY < 0 || p.HOUROFDAY > 24)
        throw DomainError(QStringLiteral("Количество рабочих часов в день должно быть от 0 до 24."));
    for (qint64 counter : {p.CLIENTNOMER, p.ZAKAZNOMER, p.ABONEMENTNOMER, p.SALARYNOMER, p.KO1, p.KO2,
                           p.LENGTHKOD, p.worknomer, p.umaterialnum})
        if (counter < 0)
            throw DomainError(QStringLiteral("Номера документов не могут быть отрицательными."));
}

} // namespace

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
    Transaction transaction(db);
    // The table keeps exactly one row; a file that lost it gets it back.
    if (SqlQuery::scalar(db, "select count(*) from SPARAM").toLongLong() == 0)
        SqlQuery(db, "insert into SPARAM (TIMESTART) values (0)").insert();
    SqlQuery update(db, "update SPARAM set TIMESTART=:TIMESTART, TIMEEND=:TIMEEND, TIMEIND=:TIMEIND,"
                        " CLIENTNOMER=:CLIENTNOMER, ZAKAZNOMER=:ZAKAZNOMER, ABONEMENTNOMER=:ABONEMENTNOMER,"
                        " SALARYNOMER=:SALARYNOMER, KO1=:KO1, KO2=:KO2, PRNDS=:PRNDS, HOUROFDAY=:HOUROFDAY,"
                        " LENGTHKOD=:LENGTHKOD, worknomer=:worknomer, umaterialnum=:umaterialnum");
    update.bind("TIMESTART", secondsOf(p.TIMESTART)).bind("TIMEEND", secondsOf(p.TIMEEND))
        .bind("TIMEIND", secondsOf(p.TIMEIND)).bind("CLIENTNOMER", p.CLIENTNOMER).bind("ZAKAZNOMER", p.ZAKAZNOMER)
        .bind("ABONEMENTNOMER", p.ABONEMENTNOMER).bind("SALARYNOMER", p.SALARYNOMER).bind("KO1", p.KO1)
        .bind("KO2", p.KO2).bind("PRNDS", p.PRNDS).bind("HOUROFDAY", p.HOUROFDAY).bind("LENGTHKOD", p.LENGTHKOD)
        .bind("worknomer", p.worknomer).bind("umaterialnum", p.umaterialnum);
    update.exec();
    transaction.commit();
}

} // namespace ProgramParamsStore
