#include "staff/employee_directory.h"

#include "core/counters.h"
#include "core/date_time.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

namespace {

void check(const EmployeeData &e)
{
    InputCheck check("SWORK");
    check.that(e.DATAIN.isValid(), QStringLiteral("Укажите дату принятия!"));
    if (e.OUTB) {
        check.that(e.DATAOUT.isValid(), QStringLiteral("Укажите дату увольнения!"));
        check.that(!e.DATAOUT.isValid() || !e.DATAIN.isValid() || e.DATAOUT >= e.DATAIN,
                   QStringLiteral("Дата принятия не может быть больше даты увольнения!"));
    }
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

void bindEmployee(SqlQuery &q, const EmployeeData &e)
{
    q.bind("tabnomerint", e.tabnomerint)
        // The timesheet and payroll print the number as text.
        .bind("tabnomer", QString::number(e.tabnomerint))
        .bind("WORKNAME", e.WORKNAME)
        .bind("ADRESS", e.ADRESS)
        .bind("TEL", e.TEL)
        .bind("MDAY", DateTime::dateValue(e.MDAY))
        .bind("JOB", e.JOB)
        .bind("PASPORTNOMER", e.PASPORTNOMER)
        .bind("PASPORTSERIA", e.PASPORTSERIA)
        .bind("PASPORTDATA", DateTime::dateValue(e.PASPORTDATA))
        .bind("PASPORTVIDAN", e.PASPORTVIDAN)
        .bind("DATAIN", DateTime::dateValue(e.DATAIN))
        .bind("OUTB", e.OUTB ? 1 : 0)
        // A date of dismissal is kept only for someone dismissed.
        .bind("DATAOUT", DateTime::dateValue(e.OUTB ? e.DATAOUT : QDate()))
        .bind("CANSALARY", e.CANSALARY ? 1 : 0)
        .bind("SALARY", e.SALARY)
        .bind("INFO", e.INFO)
        .bind("CANPR", e.CANPR ? 1 : 0)
        .bind("PR", Directory::wholePercent(e.PR))
        .bind("WRK", e.WRK ? 1 : 0);
}

} // namespace

namespace EmployeeDirectory {

qint64 add(Database &db, const EmployeeData &employee)
{
    check(employee);
    Transaction transaction(db);
    SqlQuery insert(db,
                    "insert into SWORK (WORKNAME, ADRESS, TEL, MDAY, JOB, PASPORTNOMER, PASPORTSERIA, PASPORTDATA,"
                    " PASPORTVIDAN, DATAIN, OUTB, DATAOUT, CANSALARY, SALARY, INFO, CANPR, PR, WRK, tabnomerint,"
                    " tabnomer, WORKDELETE)"
                    " values (:WORKNAME, :ADRESS, :TEL, :MDAY, :JOB, :PASPORTNOMER, :PASPORTSERIA, :PASPORTDATA,"
                    " :PASPORTVIDAN, :DATAIN, :OUTB, :DATAOUT, :CANSALARY, :SALARY, :INFO, :CANPR, :PR, :WRK,"
                    " :tabnomerint, :tabnomer, 0)");
    bindEmployee(insert, employee);
    const qint64 id = insert.insert();
    Counters::take(db, Counter::Employee, employee.tabnomerint);
    transaction.commit();
    return id;
}

void edit(Database &db, qint64 id, const EmployeeData &employee)
{
    check(employee);
    Transaction transaction(db);
    Directory::requireRow(db, "SWORK", "ID", id, QStringLiteral("Сотрудник не найден!"));
    SqlQuery update(db,
                    "update SWORK set WORKNAME = :WORKNAME, ADRESS = :ADRESS, TEL = :TEL, MDAY = :MDAY, JOB = :JOB,"
                    " PASPORTNOMER = :PASPORTNOMER, PASPORTSERIA = :PASPORTSERIA, PASPORTDATA = :PASPORTDATA,"
                    " PASPORTVIDAN = :PASPORTVIDAN, DATAIN = :DATAIN, OUTB = :OUTB, DATAOUT = :DATAOUT,"
                    " CANSALARY = :CANSALARY, SALARY = :SALARY, INFO = :INFO, CANPR = :CANPR, PR = :PR, WRK = :WRK,"
                    " tabnomerint = :tabnomerint, tabnomer = :tabnomer where ID = :id");
    bindEmployee(update, employee);
    update.bind("id", id);
    update.exec();
    transaction.commit();
}

void remove(Database &db, qint64 id)
{
    Transaction transaction(db);
    Directory::requireRow(db, "SWORK", "ID", id, QStringLiteral("Сотрудник не найден!"));
    SqlQuery::run(db, "delete from SWORK where ID = :id", {{"id", id}});
    transaction.commit();
}

} // namespace EmployeeDirectory
