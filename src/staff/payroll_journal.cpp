/*
 * Saves, removes and pays payroll sheets. Each sheet is a SALARY row for one month, with
 * WORKPAYSALARY rows per employee and SKASSA cash rows linked to it through kod_salary. save and
 * remove each run in one transaction that touches all three tables. Saving rewrites the month's
 * WORKPAYSALARY rows and can drop the sheet's payments; removing deletes the rows, the payments
 * and the sheet. pay adds one cash operation for the sheet's whole total and refuses a sheet that
 * already has a payment.
 */
#include "staff/payroll_journal.h"

#include "cash/cash_operations.h"
#include "core/counters.h"
#include "core/date_time.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"
#include "core/errors.h"

namespace PayrollJournal {

namespace {

QList<qint64> payments(const Database &db, qint64 kod)
{
    QList<qint64> rows;
    // The kod_salary<>0 condition keeps a code of 0 from matching cash rows linked to no sheet.
    SqlQuery query(db, "select kod from SKASSA where kod_salary=:kod and kod_salary<>0 order by kod");
    query.bind("kod", kod).exec();
    while (query.next())
        rows.append(Row<"SKASSA">(query).integer("Kod"));
    return rows;
}

void dropPaymentsOf(Database &db, qint64 kod)
{
    // Payments are removed through CashOperations::remove, one at a time, rather than by a plain
    // delete on SKASSA.
    for (const qint64 payment : payments(db, kod))
        CashOperations::remove(db, payment);
}

void replaceRows(Database &db, const PayrollSheet &sheet)
{
    // The rows are deleted by month and year, not by sheet, so every row of that month is
    // replaced.
    SqlQuery::run(db, "delete from WORKPAYSALARY where WorkPayMonth=:m and WorkPayYear=:y",
                  {{"m", sheet.month.month}, {"y", sheet.month.year}});
    for (const PayrollRow &row : sheet.rows)
        Record<"WORKPAYSALARY">()
            .set("kod_swork", row.kod_swork)
            .set("WorkPayMonth", sheet.month.month)
            .set("WorkPayYear", sheet.month.year)
            .set("WorkHour", row.otrabotano)
            .set("WorkSalary", row.oklad)
            .set("WorkService", row.sdelnoe)
            .set("WorkBonus", row.Premiistrafi)
            .set("WorkFurLough", row.Otpusknie)
            .set("WorkHospital", row.Bolnichnie)
            .set("WorkSalaryPay", row.ItogNachislenie())
            .insert(db);
}

} // namespace

qint64 sheetToSave(const Database &db, qint64 changing, const PayrollMonth &month)
{
    // The month decides which sheet is saved. If a sheet of that month exists, the one with the
    // lowest kod wins, even while another sheet is being edited. For example, editing sheet 7 for
    // a month that already has sheet 3 updates sheet 3. If none exists, changing is used, and 0
    // there means a new row.
    const qint64 ofMonth = SqlQuery::scalar(db, "select kod from SALARY where salarymonth=:m and salaryyear=:y"
                                                " order by kod limit 1",
                                            {{"m", month.month}, {"y", month.year}})
                               .toLongLong();
    return ofMonth ? ofMonth : changing;
}

bool hasPayments(const Database &db, qint64 kod)
{
    // A kod of 0 stands for no sheet, so the query is skipped.
    return kod != 0 && !payments(db, kod).isEmpty();
}

qint64 save(Database &db, qint64 changing, const PayrollSheet &sheet, bool dropPayments)
{
    // An empty list is refused first, before the input checks and before anything is written.
    if (sheet.rows.isEmpty())
        throw DomainError(QStringLiteral("За выбранный месяц начислять некому!"));
    InputCheck("SALARY")
        .that(sheet.month.first().isValid() && sheet.salarydata.isValid(), QStringLiteral("Укажите месяц и дату начисления!"))
        .required(sheet.salarynomer, QStringLiteral("Укажите номер начисления!"))
        .fits("salarynomer", sheet.salarynomer.trimmed(), QStringLiteral("Номер"))
        .payment(PayrollCalculation::total(sheet.rows), QStringLiteral("Сумма"))
        .done();
    Transaction transaction(db);
    // The sheet is chosen inside the transaction, after all checks have passed.
    qint64 kod = sheetToSave(db, changing, sheet.month);
    Record<"SALARY"> row;
    // The total is the rows' own sum, never a figure read back from a screen.
    row.set("salarydata", sheet.salarydata).set("salarysumma", PayrollCalculation::total(sheet.rows))
        .set("salarymonth", sheet.month.month).set("salaryyear", sheet.month.year);
    // An existing sheet keeps its number; only its date, total, month and year are rewritten.
    if (kod) {
        row.update(db, kod);
    } else {
        // A number that is no whole number is kept as typed and leaves the counter alone.
        const QString typed = sheet.salarynomer.trimmed();
        // Text that is not a whole number, such as "12a", gives 0, so the typed text is stored
        // unchanged.
        const qint64 nomer = typed.toLongLong();
        const qint64 taken = nomer > 0 ? Counters::take(db, Counter::PayrollSheet, nomer, sheet.proposed) : nomer;
        // If Counters::take returns a number other than the typed one, that number is stored as
        // text in place of what was typed.
        kod = row.set("salarynomer", taken == nomer ? typed : QString::number(taken)).insert(db);
    }
    // The month's rows are rewritten only after the SALARY row is saved, inside the same
    // transaction.
    replaceRows(db, sheet);
    if (dropPayments)
        dropPaymentsOf(db, kod);
    transaction.commit();
    return kod;
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    SqlQuery query(db, "select salarymonth, salaryyear from SALARY where kod=:kod");
    query.bind("kod", kod).exec();
    const Row<"SALARY"> sheet(query);
    // An unknown kod deletes no rows here, and the later steps then find no payments and no sheet
    // to delete.
    if (query.next())
        SqlQuery::run(db, "delete from WORKPAYSALARY where WorkPayMonth=:m and WorkPayYear=:y",
                      {{"m", sheet.integer("salarymonth")}, {"y", sheet.integer("salaryyear")}});
    // Payments are dropped before the sheet row itself is deleted.
    dropPaymentsOf(db, kod);
    SqlQuery::run(db, "delete from SALARY where kod=:kod", {{"kod", kod}});
    transaction.commit();
}

QString paymentNote(const Database &db, qint64 kod)
{
    SqlQuery query(db, "select salarynomer, salarydata from SALARY where kod=:kod");
    query.bind("kod", kod).exec();
    // An unknown sheet gives an empty note.
    if (!query.next())
        return {};
    return QStringLiteral("Оплата труда № %1 от %2")
        .arg(Row<"SALARY">(query).text("salarynomer"), Row<"SALARY">(query).date("salarydata").toString("dd.MM.yyyy"));
}

qint64 pay(Database &db, qint64 kod, const SalaryPayment &payment, const QTime &time)
{
    Transaction transaction(db);
    const QVariant total = SqlQuery::scalar(db, "select salarysumma from SALARY where kod=:kod", {{"kod", kod}});
    // An invalid value means no SALARY row has this kod.
    if (!total.isValid())
        throw DomainError(QStringLiteral("Начисление не найдено!"));
    // This check and the new cash row share one transaction.
    if (hasPayments(db, kod))
        throw DomainError(QStringLiteral("По выбранному начислению уже произведена выплата!\nПлатеж не требуется!"));
    if (!payment.day.isValid())
        throw DomainError(QStringLiteral("Укажите дату выплаты!"));
    // Fines above the pay leave nothing to pay out; a sheet of nothing is
    // paid with a row of 0, so the journal shows it settled.
    if (total.toLongLong() < 0)
        throw DomainError(QStringLiteral("Итог начисления меньше нуля: выплачивать нечего!"));
    CashOperation operation;
    operation.KassaData = QDateTime(payment.day, time);
    operation.pr_rash = false;
    operation.KassaMoney = payment.inCash;
    operation.amount = Money::fromUnits(total.toLongLong());
    operation.kod_sarticle = SqlQuery::scalar(db, "select Kod from SARTICLE where ArticleName=:name",
                                              {{"name", QStringLiteral("Оплата труда")}})
                                 .toLongLong();
    operation.kod_salary = kod;
    operation.KassaPrim = payment.note;
    // A receipt is requested only for a cash payment with printKo set.
    const qint64 kod_ko = CashOperations::add(db, operation, payment.inCash && payment.printKo).kod_ko;
    transaction.commit();
    return kod_ko;
}

} // namespace PayrollJournal
