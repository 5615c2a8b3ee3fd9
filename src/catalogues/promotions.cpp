/*
 * Validates and writes promotions in SACTION. One promotion is a set of rows sharing kod_action,
 * one row per service, and each row repeats the name, dates, times and percent. add picks the next
 * kod_action. edit deletes all of a promotion's rows and writes them again under the same key.
 * removeService drops one service's row. The check runs inside the transaction because it reads
 * SSERVICE.
 */
#include "catalogues/promotions.h"

#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"

namespace {

// Collects every rule into one InputCheck. The second date rule only applies when both dates are
// valid, so a missing date gives a single message. Times are seconds of the day, for example 9:00
// to 18:00 is 32400 to 64800, and the end may be 86400.
void check(const Database &db, const PromotionData &p)
{
    InputCheck check("SACTION");
    check.required(p.ActionName, QStringLiteral("Введите название акции!"))
        .that(!p.services.isEmpty(), QStringLiteral("Введите набор услуг!"))
        .fits("ActionName", p.ActionName, "Название")
        .that(p.ActionDataBegin.isValid() && p.ActionDataEnd.isValid(), QStringLiteral("Укажите даты акции!"))
        .that(!p.ActionDataBegin.isValid() || !p.ActionDataEnd.isValid() || p.ActionDataBegin <= p.ActionDataEnd,
              QStringLiteral("Дата окончания акции не может быть раньше даты начала!"))
        // The end time is excluded, so an equal or earlier end would never be in force.
        .that(p.ActionTimeBegin >= 0 && p.ActionTimeEnd <= 86400 && p.ActionTimeBegin < p.ActionTimeEnd,
              QStringLiteral("Время окончания акции должно быть позже времени начала!"))
        .percent(p.ActionPr, "Скидка %");
    // Each service must be a service (TTOP 0) that is not deleted. The first one missing adds one
    // failure and ends the loop.
    for (qint64 service : p.services)
        if (SqlQuery::scalar(db, "select 1 from SSERVICE where KOD = :kod and TTOP = 0 and SERVICEDELETE = 0",
                             {{"kod", service}})
                .isNull()) {
            check.that(false, QStringLiteral("Услуга акции не найдена в справочнике услуг!"));
            break;
        }
    check.done();
}

// One row object is reused and only kod_sservice changes between inserts, so every service gets
// identical promotion fields.
void insertRows(Database &db, qint64 kod_action, const PromotionData &p)
{
    Record<"SACTION"> row;
    row.set("ActionName", p.ActionName)
        .set("ActionDataBegin", p.ActionDataBegin)
        .set("ActionDataEnd", p.ActionDataEnd)
        .set("ActionTimeBegin", Seconds{p.ActionTimeBegin})
        .set("ActionTimeEnd", Seconds{p.ActionTimeEnd})
        .set("ActionPr", Percent::fromNumber(p.ActionPr))
        .set("kod_action", kod_action);
    for (qint64 service : p.services)
        row.set("kod_sservice", service).insert(db);
}

void requirePromotion(const Database &db, qint64 kod_action)
{
    Directory::requireRow(db, "SACTION", "kod_action", kod_action, QStringLiteral("Акция не найдена!"));
}

} // namespace

namespace Promotions {

qint64 add(Database &db, const PromotionData &promotion)
{
    Transaction transaction(db);
    check(db, promotion);
    // The new key is max + 1 over all rows, or 1 for an empty table. It is read inside the same
    // transaction as the inserts.
    const qint64 kod_action = SqlQuery::scalar(db, "select coalesce(max(kod_action), 0) + 1 from SACTION").toLongLong();
    insertRows(db, kod_action, promotion);
    transaction.commit();
    return kod_action;
}

void edit(Database &db, qint64 kod_action, const PromotionData &promotion)
{
    Transaction transaction(db);
    requirePromotion(db, kod_action);
    check(db, promotion);
    // The old rows go before the new ones are written, so a service dropped from the set loses its
    // row while the key stays the same.
    SqlQuery::run(db, "delete from SACTION where kod_action = :n", {{"n", kod_action}});
    insertRows(db, kod_action, promotion);
    transaction.commit();
}

void remove(Database &db, qint64 kod_action)
{
    Transaction transaction(db);
    requirePromotion(db, kod_action);
    SqlQuery::run(db, "delete from SACTION where kod_action = :n", {{"n", kod_action}});
    transaction.commit();
}

void removeService(Database &db, qint64 kod_action, qint64 kod_sservice)
{
    Transaction transaction(db);
    requirePromotion(db, kod_action);
    // Removing the last service this way leaves the promotion with no rows at all.
    SqlQuery::run(db, "delete from SACTION where kod_action = :n and kod_sservice = :s",
                  {{"n", kod_action}, {"s", kod_sservice}});
    transaction.commit();
}

} // namespace Promotions
