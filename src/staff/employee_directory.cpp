/*
 * Adds, edits and removes staff records in the SWORK table, each step inside its own transaction.
 * add and edit first validate the data with check, then write the columns employeeRow builds from
 * EmployeeData. add takes the personnel number from a counter and marks the row as not deleted.
 * edit keeps the number it is given and leaves WORKDELETE as stored. remove deletes the row
 * outright.
 */
#include "staff/employee_directory.h"

#include "core/counters.h"
#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

namespace {

void check(const EmployeeData &e)
{
    InputCheck check("SWORK");
    check.that(e.DATAIN.isValid(), QStringLiteral("Укажите дату принятия!"));
    // The dismissal date is required only for a dismissed employee. The order check passes when
    // either date is missing, so a missing date gives only the message asking for it.
    if (e.OUTB) {
        check.that(e.DATAOUT.isValid(), QStringLiteral("Укажите дату увольнения!"));
        check.that(!e.DATAOUT.isValid() || !e.DATAIN.isValid() || e.DATAOUT >= e.DATAIN,
                   QStringLiteral("Дата принятия не может быть больше даты увольнения!"));
    }
    // At least one of the two kinds of settlement, percentage or salary, must be chosen.
    check.that(e.CANPR || e.CANSALARY, QStringLiteral("Укажите взаиморасчеты!"))
        .required(e.WORKNAME, QStringLiteral("Укажите Ф.И.О. сотрудника!"))
        .that(e.tabnomerint > 0, QStringLiteral("Укажите табельный номер!"))
        .percent(e.PR, "Работает на %")
        .notNegative(e.SALARY, "Работает на окладе")
        .fits("WORKNAME", e.WORKNAME, "Ф.И.О.")
        .fits("ADRESS", e.ADRESS, "Адрес")
        .fits("TEL", e.TEL, "Телефон")
        .fits("JOB", e.JOB, "Должность")
        .fits("PASPORTNOMER", e.PASPORTNOMER, "№ паспорта")
        .fits("PASPORTSERIA", e.PASPORTSERIA, "Серия паспорта")
        .fits("PASPORTVIDAN", e.PASPORTVIDAN, "Выдан")
        .fits("INFO", e.INFO, "Доп. информация")
        .done();
}

Record<"SWORK"> employeeRow(const EmployeeData &e)
{
    Record<"SWORK"> row;
    // WORKDELETE is not set here, so an edit leaves it unchanged; add sets it explicitly.
    row.set("tabnomerint", e.tabnomerint)
        // The timesheet and payroll print the number as text.
        .set("tabnomer", QString::number(e.tabnomerint))
        .set("WORKNAME", e.WORKNAME)
        .set("ADRESS", e.ADRESS)
        .set("TEL", e.TEL)
        .set("MDAY", e.MDAY)
        .set("JOB", e.JOB)
        .set("PASPORTNOMER", e.PASPORTNOMER)
        .set("PASPORTSERIA", e.PASPORTSERIA)
        .set("PASPORTDATA", e.PASPORTDATA)
        .set("PASPORTVIDAN", e.PASPORTVIDAN)
        .set("DATAIN", e.DATAIN)
        .set("OUTB", e.OUTB)
        // A date of dismissal is kept only for someone dismissed.
        .set("DATAOUT", e.OUTB ? e.DATAOUT : QDate())
        .set("CANSALARY", e.CANSALARY)
        .set("SALARY", e.SALARY)
        .set("INFO", e.INFO)
        .set("CANPR", e.CANPR)
        .set("PR", Percent::fromNumber(e.PR))
        .set("WRK", e.WRK)
        .set("ONLINE", e.ONLINE);
    return row;
}

} // namespace

namespace EmployeeDirectory {

qint64 add(Database &db, const EmployeeData &employee)
{
    check(employee);
    Transaction transaction(db);
    EmployeeData numbered = employee;
    // The final number comes from the employee counter inside the same transaction, given the
    // entered number and the proposed one; it replaces the entered number before the insert.
    numbered.tabnomerint = Counters::take(db, Counter::Employee, employee.tabnomerint, employee.proposed);
    const qint64 id = employeeRow(numbered).set("WORKDELETE", false).insert(db);
    transaction.commit();
    return id;
}

void edit(Database &db, qint64 id, const EmployeeData &employee)
{
    check(employee);
    Transaction transaction(db);
    Directory::requireRow(db, "SWORK", "ID", id, QStringLiteral("Сотрудник не найден!"));
    // The personnel number is written as entered; no counter is consulted on edit.
    employeeRow(employee).update(db, id);
    transaction.commit();
}

void remove(Database &db, qint64 id)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SWORK", "ID", id, QStringLiteral("Сотрудник не найден!"));
    // The row is deleted outright rather than flagged through WORKDELETE.
    SqlQuery::run(db, "delete from SWORK where ID = :id", {{"id", id}});
    transaction.commit();
}

} // namespace EmployeeDirectory
