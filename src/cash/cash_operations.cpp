#include "cash/cash_operations.h"

#include "cash/cash_orders.h"
#include "core/date_time.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"

namespace {

void check(const CashOperation &op)
{
    InputCheck("SKASSA")
        .that(op.KassaData.isValid(), QStringLiteral("Укажите дату кассовой операции!"))
        .that(!(op.amount < Money()), QStringLiteral("Сумма не может быть меньше нуля!"))
        .payment(op.amount, QStringLiteral("Сумма"))
        .fits("KassaPrim", op.KassaPrim, "Примечание")
        .done();
}

// The money of the row: what an edit rewrites.
Record<"SKASSA"> moneyRow(const CashOperation &op, qint64 kod_ko)
{
    Record<"SKASSA"> row;
    row.set("KassaData", op.KassaData)
        .set("pr_rash", op.pr_rash)
        .set("KassaMoney", op.KassaMoney)
        .set("KassaSumma", op.pr_rash ? op.amount : -op.amount)
        .set("kod_sarticle", op.kod_sarticle)
        .set("KassaPrim", op.KassaPrim)
        .set("KO", kod_ko != 0)
        .set("kod_ko", kod_ko);
    return row;
}

// The name the operation's cash order is made out to.
QString personOf(const Database &db, const CashOperation &op)
{
    return op.person.isEmpty() ? CashOrders::personName(db, op.kod_sclient, op.kod_swork) : op.person;
}

// Issues the cash order of an operation when asked for and the money is cash.
qint64 issueFor(Database &db, const CashOperation &op, bool cashOrder)
{
    if (!cashOrder || !op.KassaMoney)
        return 0;
    return CashOrders::issue(
        db, CashOrders::forOperation(db, op.pr_rash, op.KassaData.date(), op.amount, personOf(db, op), op.KassaPrim));
}

// One cash order per payment: the order an operation already has is kept
// under its number and brought up to date while the money stays cash, so
// the register never holds two papers for one payment. Money turned
// non-cash never passed the cash desk, so its cash order goes.
qint64 keepOrIssue(Database &db, qint64 kod, const CashOperation &op, bool cashOrder)
{
    const qint64 kept = CashOperations::cashOrderOf(db, kod);
    if (kept == 0)
        return issueFor(db, op, cashOrder);
    if (!op.KassaMoney) {
        SqlQuery::run(db, "delete from KO where kod = :kod", {{"kod", kept}});
        return 0;
    }
    CashOrders::updateForOperation(db, kept, op.pr_rash, op.KassaData.date(), op.amount, personOf(db, op),
                                   op.KassaPrim);
    return kept;
}

} // namespace

namespace CashOperations {

SavedCashOperation add(Database &db, const CashOperation &operation, bool cashOrder)
{
    Transaction transaction(db);
    check(operation);
    SavedCashOperation saved;
    saved.kod_ko = issueFor(db, operation, cashOrder);
    saved.kod = moneyRow(operation, saved.kod_ko)
                    .set("kod_sclient", operation.kod_sclient)
                    .set("kod_swork", operation.kod_swork)
                    .set("kod_zplan", operation.kod_zplan)
                    .set("kod_salary", operation.kod_salary)
                    .insert(db);
    transaction.commit();
    return saved;
}

SavedCashOperation edit(Database &db, qint64 kod, const CashOperation &operation, bool cashOrder)
{
    Transaction transaction(db);
    check(operation);
    // The cash order is made out to the person the row already belongs to.
    const CashOperation stored = read(db, kod);
    CashOperation op = operation;
    op.kod_sclient = stored.kod_sclient;
    op.kod_swork = stored.kod_swork;
    SavedCashOperation saved{kod, keepOrIssue(db, kod, op, cashOrder)};
    moneyRow(op, saved.kod_ko).update(db, kod);
    transaction.commit();
    return saved;
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    const qint64 kod_ko = cashOrderOf(db, kod);
    SqlQuery::run(db, "delete from SKASSA where Kod = :kod", {{"kod", kod}});
    if (kod_ko != 0)
        SqlQuery::run(db, "delete from KO where kod = :kod", {{"kod", kod_ko}});
    transaction.commit();
}

CashOperation read(const Database &db, qint64 kod)
{
    SqlQuery query(db, "select KassaData, pr_rash, KassaMoney, KassaSumma, kod_sarticle, kod_sclient, kod_swork, "
                       "kod_zplan, kod_salary, KassaPrim from SKASSA where Kod = :kod");
    query.bind("kod", kod);
    query.exec();
    if (!query.next())
        throw DomainError(QStringLiteral("Кассовая операция не найдена!"));
    const Row<"SKASSA"> row(query);
    CashOperation op;
    op.KassaData = row.moment("KassaData");
    op.pr_rash = row.yesNo("pr_rash");
    op.KassaMoney = row.yesNo("KassaMoney");
    // The sign comes from the kind; an income stored negative (a subscription
    // sold on credit) keeps its sign.
    const Money stored = row.money("KassaSumma");
    op.amount = op.pr_rash ? stored : -stored;
    op.kod_sarticle = row.integer("kod_sarticle");
    op.kod_sclient = row.integer("kod_sclient");
    op.kod_swork = row.integer("kod_swork");
    op.kod_zplan = row.integer("kod_zplan");
    op.kod_salary = row.integer("kod_salary");
    op.KassaPrim = row.text("KassaPrim");
    return op;
}

qint64 cashOrderOf(const Database &db, qint64 kod)
{
    return SqlQuery::scalar(db, "select COALESCE(kod_ko, 0) from SKASSA where Kod = :kod", {{"kod", kod}}).toLongLong();
}

} // namespace CashOperations
