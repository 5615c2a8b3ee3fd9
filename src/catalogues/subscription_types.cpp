#include "catalogues/subscription_types.h"

#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

namespace {

void check(const SubscriptionTypeData &t)
{
    InputCheck check("SABONEMENT");
    check.required(t.abonementname, QStringLiteral("Укажите название абонента!"))
        .fits("abonementname", t.abonementname, "Название")
        .that(t.abonementcount >= 1, QStringLiteral("Количество посещений должно быть не меньше 1!"));
    InputCheck lines("SASERVICE");
    for (const SubscriptionTypeService &s : t.services) {
        lines.required(s.aservicename, QStringLiteral("Укажите название услуги абонемента!"))
            .fits("aservicename", s.aservicename, "Название услуги")
            .that(s.aservicetime >= 0, QStringLiteral("Продолжительность услуги не может быть отрицательной!"))
            .notNegative(s.aservicesumma, "Себестоимость")
            .notNegative(s.aserviceprice, "Цена")
            .percent(s.aserviceprsalary, "% сотруднику");
    }
    check.done();
    lines.done();
}

void insertServices(Database &db, qint64 kod, const SubscriptionTypeData &t)
{
    SqlQuery insert(db,
                    "insert into SASERVICE (kod_sabonement, aservicename, aservicetime, aservicesumma, aserviceprice,"
                    " aserviceprsalary, aservicedelete) values (:kod, :name, :time, :cost, :price, :share, 0)");
    insert.bind("kod", kod);
    for (const SubscriptionTypeService &s : t.services) {
        insert.bind("name", s.aservicename)
            .bind("time", s.aservicetime)
            .bind("cost", s.aservicesumma)
            .bind("price", s.aserviceprice)
            .bind("share", Directory::wholePercent(s.aserviceprsalary));
        insert.exec();
    }
}

} // namespace

namespace SubscriptionTypes {

qint64 add(Database &db, const SubscriptionTypeData &type)
{
    check(type);
    Transaction transaction(db);
    SqlQuery insert(db, "insert into SABONEMENT (abonementname, abonementdelete, abonementcount) values (:name, 0, :count)");
    insert.bind("name", type.abonementname).bind("count", type.abonementcount);
    const qint64 kod = insert.insert();
    insertServices(db, kod, type);
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const SubscriptionTypeData &type)
{
    check(type);
    Transaction transaction(db);
    Directory::requireRow(db, "SABONEMENT", "kod", kod, QStringLiteral("Абонемент не найден!"));
    SqlQuery::run(db, "update SABONEMENT set abonementname = :name, abonementcount = :count where kod = :kod",
                  {{"name", type.abonementname}, {"count", type.abonementcount}, {"kod", kod}});
    SqlQuery::run(db, "delete from SASERVICE where kod_sabonement = :kod", {{"kod", kod}});
    insertServices(db, kod, type);
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SABONEMENT", "kod", kod, QStringLiteral("Абонемент не найден!"));
    SqlQuery::run(db, "delete from SASERVICE where kod_sabonement = :kod", {{"kod", kod}});
    SqlQuery::run(db, "delete from SABONEMENT where kod = :kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace SubscriptionTypes
