/*
 * Writes and reads subscription types: a head row in SABONEMENT and its service lines in
 * SASERVICE, linked by kod_sabonement. add, edit and remove validate (add and edit only) and then
 * change both tables inside one Transaction. edit replaces every line rather than matching old
 * ones. visitPrice turns a line's total price into the stored price of one visit, with halves
 * rounded to even.
 */
#include "catalogues/subscription_types.h"

#include "core/datasets/dataset_query.h"
#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"

namespace {

// The head and the lines use separate InputChecks, one per table, so each field is checked against
// its own table's columns.
void check(const SubscriptionTypeData &t)
{
    InputCheck check("SABONEMENT");
    check.required(t.abonementname, QStringLiteral("Укажите название абонента!"))
        .fits("abonementname", t.abonementname, "Название")
        .that(t.abonementcount >= 1, QStringLiteral("Количество посещений должно быть не меньше 1!"));
    InputCheck lines("SASERVICE");
    // Every line adds its rules to the same lines check. An empty services list passes with no
    // line rules.
    for (const SubscriptionTypeService &s : t.services) {
        lines.required(s.aservicename, QStringLiteral("Укажите название услуги абонемента!"))
            .fits("aservicename", s.aservicename, "Название услуги")
            .that(s.aservicetime >= 0, QStringLiteral("Продолжительность услуги не может быть отрицательной!"))
            .notNegative(s.aservicesumma, "Себестоимость")
            .notNegative(s.aserviceprice, "Цена")
            .percent(s.aserviceprsalary, "% сотруднику");
    }
    // The head's done() comes before the lines', so the type's own fields are settled first.
    check.done();
    lines.done();
}

// Each line becomes a new row tied to kod and marked live. Nothing here removes older rows; edit
// deletes them first.
void insertServices(Database &db, qint64 kod, const SubscriptionTypeData &t)
{
    for (const SubscriptionTypeService &s : t.services)
        Record<"SASERVICE">()
            .set("kod_sabonement", kod)
            .set("aservicename", s.aservicename)
            .set("aservicetime", Seconds{s.aservicetime})
            .set("aservicesumma", s.aservicesumma)
            .set("aserviceprice", s.aserviceprice)
            .set("aserviceprsalary", Percent::fromNumber(s.aserviceprsalary))
            .set("aservicedelete", false)
            .insert(db);
}

// Holds only the name and count. add sets abonementdelete itself, so an edit leaves that flag
// untouched.
Record<"SABONEMENT"> row(const SubscriptionTypeData &t)
{
    Record<"SABONEMENT"> row;
    row.set("abonementname", t.abonementname).set("abonementcount", t.abonementcount);
    return row;
}

} // namespace

namespace SubscriptionTypes {

qint64 add(Database &db, const SubscriptionTypeData &type)
{
    check(type);
    Transaction transaction(db);
    // The head is inserted first because its new kod is the key every line needs.
    const qint64 kod = row(type).set("abonementdelete", false).insert(db);
    insertServices(db, kod, type);
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const SubscriptionTypeData &type)
{
    check(type);
    Transaction transaction(db);
    Directory::requireRow(db, "SABONEMENT", "kod", kod, QStringLiteral("Абонемент не найден!"));
    row(type).update(db, kod);
    // All lines of the type are deleted, including those marked deleted, and the list is written
    // anew. Lines no longer in the dialog disappear, and the kept ones get new keys.
    SqlQuery::run(db, "delete from SASERVICE where kod_sabonement = :kod", {{"kod", kod}});
    insertServices(db, kod, type);
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SABONEMENT", "kod", kod, QStringLiteral("Абонемент не найден!"));
    // The lines are deleted before the head, so no line is left pointing at a missing type.
    SqlQuery::run(db, "delete from SASERVICE where kod_sabonement = :kod", {{"kod", kod}});
    SqlQuery::run(db, "delete from SABONEMENT where kod = :kod", {{"kod", kod}});
    transaction.commit();
}

Money visitPrice(const Money &linePrice, qint64 count)
{
    // Checked here as well as in check(), since this is also called without a full type and a zero
    // count would divide by zero.
    if (count < 1)
        throw DomainError(QStringLiteral("Количество посещений должно быть не меньше 1!"));
    const std::int64_t units = linePrice.units();
    // Integer division truncates toward zero, and rest keeps the sign of units.
    std::int64_t quotient = units / count;
    const std::int64_t rest = units % count;
    const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
    // Rounds half to even, symmetrically for negatives. Units 14, count 4: quotient 3, rest 2,
    // twice 4 equals the count and 3 is odd, so the result is 4. Units 10, count 4: quotient 2 is
    // even and stays. Units -14, count 4: quotient -3, rest -2, so it moves to -4. If twice
    // exceeds count, the result always moves away from zero.
    if (twice > count || (twice == count && quotient % 2 != 0))
        quotient += units < 0 ? -1 : 1;
    return Money::fromUnits(quotient);
}

// Same reading as in subscription_type_read.cpp: an empty type when the head is missing, otherwise
// the live lines in kod order.
SubscriptionTypeData read(const Database &db, qint64 kod)
{
    SubscriptionTypeData type;
    const Dataset head = readDataset(db, "select abonementname, abonementcount from SABONEMENT where kod = :kod",
                                     {"SABONEMENT"}, {}, {{"kod", kod}});
    if (head.rowCount() == 0)
        return type;
    type.abonementname = head.text(0, u"abonementname");
    type.abonementcount = head.integer(0, u"abonementcount");
    const Dataset lines = readDataset(db,
                                      "select aservicename, aservicetime, aservicesumma, aserviceprice, aserviceprsalary"
                                      " from SASERVICE where kod_sabonement = :kod and aservicedelete = 0 order by kod",
                                      {"SASERVICE"}, {}, {{"kod", kod}});
    const int name = lines.requireIndex(u"aservicename");
    const int time = lines.requireIndex(u"aservicetime");
    const int cost = lines.requireIndex(u"aservicesumma");
    const int price = lines.requireIndex(u"aserviceprice");
    const int share = lines.requireIndex(u"aserviceprsalary");
    for (int r = 0; r < lines.rowCount(); ++r)
        type.services.append({lines.text(r, name), lines.integer(r, time), lines.money(r, cost), lines.money(r, price),
                              lines.number(r, share)});
    return type;
}

} // namespace SubscriptionTypes
