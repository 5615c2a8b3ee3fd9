/*
 * Validates and writes the groups and services of the SSERVICE tree, where TTOP is 1 for a group
 * and 0 for a service. Each public function runs its input checks first, then opens a Transaction.
 * Inside it, the function checks the edited row and the chosen parent, writes through a Record or
 * plain SQL, and commits. Adding and editing a service share one Record builder, so both write the
 * same columns.
 */
#include "catalogues/service_catalogue.h"

#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"

namespace {

// A group carries only a name, so this is its whole check: the name must be given and must fit the
// SERVICENAME column of SSERVICE.
void checkGroupName(const QString &name)
{
    InputCheck("SSERVICE")
        .required(name, QStringLiteral("Укажите название группы услуг!"))
        .fits("SERVICENAME", name, "Название группы услуг")
        .done();
}

// Every rule is chained on one InputCheck and ended by done(), so all of a service's fields are
// checked before anything is written. SERVICETIME must be strictly positive, while the money
// fields only may not be negative.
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
    // A deleted row or a missing KOD gives a null result, the same as for a row that never
    // existed.
    const QVariant found = SqlQuery::scalar(db, "select TTOP from SSERVICE where KOD = :kod and SERVICEDELETE = 0",
                                            {{"kod", kod}});
    // Both a missing row and a row of the other kind fail. For example, a group's KOD (TTOP 1)
    // passed to editService, which expects 0, gets "Услуга не найдена!". The message follows the
    // expected kind, not the kind found.
    if (found.isNull() || found.toInt() != ttop)
        throw DomainError(ttop == 1 ? QStringLiteral("Группа услуг не найдена!") : QStringLiteral("Услуга не найдена!"));
}

// Shared by addService and editService. It sets neither SERVICEDELETE nor TTOP, so an update
// leaves a row's deletion flag and kind as they are, and only the insert adds them.
Record<"SSERVICE"> serviceRow(const ServiceData &s)
{
    Record<"SSERVICE"> row;
    // The duration is written as Seconds and the employee's percent through Percent::fromNumber,
    // not as the raw numbers of ServiceData.
    row.set("KOD_TOP", s.KOD_TOP)
        .set("SERVICENAME", s.SERVICENAME)
        .set("SERVICECODE", s.SERVICECODE)
        .set("SERVICETIME", Seconds{s.SERVICETIME})
        .set("SERVICESUMMA", s.SERVICESUMMA)
        .set("SERVICEPRICE", s.SERVICEPRICE)
        .set("SERVICEPRSALARY", Percent::fromNumber(s.SERVICEPRSALARY))
        .set("SERVICECANDISCOUNT", s.SERVICECANDISCOUNT)
        .set("ONLINE", s.ONLINE);
    return row;
}

} // namespace

namespace ServiceCatalogue {

qint64 addGroup(Database &db, qint64 kod_top, const QString &name)
{
    // The name is checked before the transaction opens, so bad input never touches the database.
    checkGroupName(name);
    Transaction transaction(db);
    // The new row has no key yet, so 0 is passed as its own KOD. The edits pass the real KOD here.
    Directory::checkTreeParent(db, "SSERVICE", "SERVICEDELETE", 0, kod_top);
    const qint64 kod = Record<"SSERVICE">()
                           .set("SERVICEDELETE", false)
                           .set("KOD_TOP", kod_top)
                           .set("TTOP", 1)
                           .set("SERVICENAME", name)
                           .insert(db);
    // Commit is reached only when the parent check and the insert returned without throwing.
    transaction.commit();
    return kod;
}

qint64 addService(Database &db, const ServiceData &service)
{
    checkService(service);
    Transaction transaction(db);
    Directory::checkTreeParent(db, "SSERVICE", "SERVICEDELETE", 0, service.KOD_TOP);
    // The new row is a live service: SERVICEDELETE is false and TTOP is 0.
    const qint64 kod = serviceRow(service).set("SERVICEDELETE", false).set("TTOP", 0).insert(db);
    transaction.commit();
    return kod;
}

void editGroup(Database &db, qint64 kod, qint64 kod_top, const QString &name)
{
    checkGroupName(name);
    Transaction transaction(db);
    // The kind is checked before the parent, so a wrong or deleted KOD fails before any tree
    // check.
    requireRow(db, kod, 1);
    Directory::checkTreeParent(db, "SSERVICE", "SERVICEDELETE", kod, kod_top);
    // Only KOD_TOP and SERVICENAME change, so a move keeps the group's own KOD and its children
    // under it.
    Record<"SSERVICE">().set("KOD_TOP", kod_top).set("SERVICENAME", name).update(db, kod);
    transaction.commit();
}

void editService(Database &db, qint64 kod, const ServiceData &service)
{
    checkService(service);
    Transaction transaction(db);
    requireRow(db, kod, 0);
    Directory::checkTreeParent(db, "SSERVICE", "SERVICEDELETE", kod, service.KOD_TOP);
    // The update writes every column of serviceRow, so each field of ServiceData is overwritten,
    // including a moved KOD_TOP.
    serviceRow(service).update(db, kod);
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    // This check goes by KOD alone, with no test of kind and no SERVICEDELETE filter, so groups
    // and services are both accepted.
    Directory::requireRow(db, "SSERVICE", "KOD", kod, QStringLiteral("Услуга не найдена!"));
    // A soft delete: the row stays and only SERVICEDELETE is set, so rows elsewhere that name this
    // KOD still find it.
    SqlQuery::run(db, "update SSERVICE set SERVICEDELETE = 1 where KOD = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace ServiceCatalogue
