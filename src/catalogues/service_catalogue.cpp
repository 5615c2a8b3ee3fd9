#include "catalogues/service_catalogue.h"

#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"

namespace {

void checkGroupName(const QString &name)
{
    InputCheck("SSERVICE")
        .required(name, QStringLiteral("Укажите название группы услуг!"))
        .fits("SERVICENAME", name, "Название группы услуг")
        .done();
}

void checkService(const ServiceData &s)
{
    InputCheck("SSERVICE")
        .required(s.SERVICENAME, QStringLiteral("Укажите название услуги!"))
        .that(s.SERVICETIME > 0, QStringLiteral("Укажите продолжительность услуги!"))
        .fits("SERVICENAME", s.SERVICENAME, "Название")
        .fits("SERVICECODE", s.SERVICECODE, "Код")
        .notNegative(s.SERVICESUMMA, "Себестоимость")
        .notNegative(s.SERVICEPRICE, "Цена")
        .percent(s.SERVICEPRSALARY, "Рекомендованный % сотруднику")
        .done();
}

// kod of the row being edited: it must be a live row of the expected kind.
void requireRow(const Database &db, qint64 kod, int ttop)
{
    const QVariant found = SqlQuery::scalar(db, "select TTOP from SSERVICE where KOD = :kod and SERVICEDELETE = 0",
                                            {{"kod", kod}});
    if (found.isNull() || found.toInt() != ttop)
        throw DomainError(ttop == 1 ? QStringLiteral("Группа услуг не найдена!") : QStringLiteral("Услуга не найдена!"));
}

void bindService(SqlQuery &q, const ServiceData &s)
{
    q.bind("KOD_TOP", s.KOD_TOP)
        .bind("SERVICENAME", s.SERVICENAME)
        .bind("SERVICECODE", s.SERVICECODE)
        .bind("SERVICETIME", s.SERVICETIME)
        .bind("SERVICESUMMA", s.SERVICESUMMA)
        .bind("SERVICEPRICE", s.SERVICEPRICE)
        .bind("SERVICEPRSALARY", Directory::wholePercent(s.SERVICEPRSALARY))
        .bind("SERVICECANDISCOUNT", s.SERVICECANDISCOUNT ? 1 : 0);
}

} // namespace

namespace ServiceCatalogue {

qint64 addGroup(Database &db, qint64 kod_top, const QString &name)
{
    checkGroupName(name);
    Transaction transaction(db);
    Directory::checkTreeParent(db, "SSERVICE", "SERVICEDELETE", 0, kod_top);
    SqlQuery insert(db, "insert into SSERVICE (SERVICEDELETE, KOD_TOP, TTOP, SERVICENAME) values (0, :kod_top, 1, :name)");
    insert.bind("kod_top", kod_top).bind("name", name);
    const qint64 kod = insert.insert();
    transaction.commit();
    return kod;
}

qint64 addService(Database &db, const ServiceData &service)
{
    checkService(service);
    Transaction transaction(db);
    Directory::checkTreeParent(db, "SSERVICE", "SERVICEDELETE", 0, service.KOD_TOP);
    SqlQuery insert(db,
                    "insert into SSERVICE (SERVICEDELETE, KOD_TOP, TTOP, SERVICENAME, SERVICETIME, SERVICECODE,"
                    " SERVICESUMMA, SERVICEPRICE, SERVICEPRSALARY, SERVICECANDISCOUNT)"
                    " values (0, :KOD_TOP, 0, :SERVICENAME, :SERVICETIME, :SERVICECODE, :SERVICESUMMA, :SERVICEPRICE,"
                    " :SERVICEPRSALARY, :SERVICECANDISCOUNT)");
    bindService(insert, service);
    const qint64 kod = insert.insert();
    transaction.commit();
    return kod;
}

void editGroup(Database &db, qint64 kod, qint64 kod_top, const QString &name)
{
    checkGroupName(name);
    Transaction transaction(db);
    requireRow(db, kod, 1);
    Directory::checkTreeParent(db, "SSERVICE", "SERVICEDELETE", kod, kod_top);
    SqlQuery::run(db, "update SSERVICE set KOD_TOP = :kod_top, SERVICENAME = :name where KOD = :kod",
                  {{"kod_top", kod_top}, {"name", name}, {"kod", kod}});
    transaction.commit();
}

void editService(Database &db, qint64 kod, const ServiceData &service)
{
    checkService(service);
    Transaction transaction(db);
    requireRow(db, kod, 0);
    Directory::checkTreeParent(db, "SSERVICE", "SERVICEDELETE", kod, service.KOD_TOP);
    SqlQuery update(db,
                    "update SSERVICE set KOD_TOP = :KOD_TOP, SERVICENAME = :SERVICENAME, SERVICETIME = :SERVICETIME,"
                    " SERVICECODE = :SERVICECODE, SERVICESUMMA = :SERVICESUMMA, SERVICEPRICE = :SERVICEPRICE,"
                    " SERVICEPRSALARY = :SERVICEPRSALARY, SERVICECANDISCOUNT = :SERVICECANDISCOUNT where KOD = :kod");
    bindService(update, service);
    update.bind("kod", kod);
    update.exec();
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SSERVICE", "KOD", kod, QStringLiteral("Услуга не найдена!"));
    SqlQuery::run(db, "update SSERVICE set SERVICEDELETE = 1 where KOD = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace ServiceCatalogue
