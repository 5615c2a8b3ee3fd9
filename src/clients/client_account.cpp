#include "clients/client_account.h"

#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

#include <QRandomGenerator>

namespace {

Record<"SKASSA"> paymentRow(const ClientPayment &p)
{
    InputCheck("SKASSA")
        .that(p.KassaData.isValid(), QStringLiteral("Укажите дату операции!"))
        .payment(p.KassaSumma, QStringLiteral("Сумма"))
        .fits("KassaPrim", p.KassaPrim, "Примечание")
        .done();
    Record<"SKASSA"> row;
    row.set("KassaData", p.KassaData)
        .set("KassaSumma", p.KassaSumma)
        .set("pr_rash", !p.KassaSumma.isNegative())
        .set("KassaMoney", p.KassaMoney)
        .set("KassaPrim", p.KassaPrim)
        .set("kod_sarticle", p.kod_sarticle);
    return row;
}

} // namespace

namespace ClientAccount {

qint64 add(Database &db, qint64 kod_sclient, const ClientPayment &payment)
{
    Transaction transaction(db);
    const qint64 kod = paymentRow(payment)
                           .set("kod_sclient", kod_sclient)
                           .set("kod_zplan", 0)
                           .set("kod_swork", 0)
                           .set("kod_salary", 0)
                           .set("KO", false)
                           .set("kod_ko", 0)
                           .insert(db);
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod_skassa, const ClientPayment &payment)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SKASSA", "Kod", kod_skassa, QStringLiteral("Операция не найдена!"));
    paymentRow(payment).update(db, kod_skassa);
    transaction.commit();
}

void remove(Database &db, qint64 kod_skassa)
{
    Transaction transaction(db);
    // The payment's cash order goes with it, as from the cash journal: the
    // register keeps no paper for money the cash desk no longer holds.
    const qint64 kod_ko = SqlQuery::scalar(db, "select coalesce(kod_ko, 0) from SKASSA where Kod = :kod", {{"kod", kod_skassa}})
                              .toLongLong();
    SqlQuery::run(db, "delete from SKASSA where Kod = :kod", {{"kod", kod_skassa}});
    if (kod_ko != 0)
        SqlQuery::run(db, "delete from KO where kod = :kod", {{"kod", kod_ko}});
    transaction.commit();
}

qint64 newDraft()
{
    // Far below any key a row is given, and random so that two
    // workstations opening new cards at once do not share one.
    return -1 - qint64(QRandomGenerator::system()->bounded(quint64(1) << 53));
}

bool isDraft(qint64 kod_sclient)
{
    return kod_sclient < 0;
}

void dropDraft(Database &db, qint64 draft)
{
    if (!isDraft(draft))
        return;
    Transaction transaction(db);
    SqlQuery::run(db,
                  "delete from ABONEMENTCLIENTSERVICE where kod_sclient = :draft"
                  " or kod_abonementclient in (select kod from ABONEMENTCLIENT where kod_sclient = :draft)",
                  {{"draft", draft}});
    SqlQuery::run(db, "delete from ABONEMENTCLIENT where kod_sclient = :draft", {{"draft", draft}});
    SqlQuery::run(db, "delete from SKASSA where kod_sclient = :draft", {{"draft", draft}});
    transaction.commit();
}

void moveDraft(Database &db, qint64 draft, qint64 kod_sclient)
{
    if (!isDraft(draft))
        return;
    Transaction transaction(db);
    for (const char *table : {"ABONEMENTCLIENT", "ABONEMENTCLIENTSERVICE", "SKASSA"})
        SqlQuery::run(db, QStringLiteral("update %1 set kod_sclient = :kod where kod_sclient = :draft").arg(table),
                      {{"kod", kod_sclient}, {"draft", draft}});
    transaction.commit();
}

} // namespace ClientAccount
