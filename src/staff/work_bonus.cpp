#include "staff/work_bonus.h"

#include "core/date_time.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/input_check.h"

namespace {

void check(const Database &db, const WorkBonusData &b)
{
    SqlQuery query(db, "select DATAIN, DATAOUT, OUTB from SWORK where ID=:id");
    query.bind("id", b.kod_swork).exec();
    InputCheck check("BONUSWORK");
    if (!query.next()) {
        check.that(false, QStringLiteral("Выберите сотрудника!")).done();
        return;
    }
    check.that(b.BonusSumma > Money(), QStringLiteral("Укажите сумму!")).payment(b.BonusSumma, QStringLiteral("Сумма"));
    const Row<"SWORK"> employee(query);
    const QDate in = employee.date("DATAIN");
    const QDate out = employee.date("DATAOUT");
    const auto text = [](const QDate &d) { return d.toString("dd.MM.yyyy"); };
    if (employee.yesNo("OUTB"))
        check.that(b.BonusData.isValid() && b.BonusData >= in && b.BonusData <= out,
                   QStringLiteral("Разрешено выбрать дату с %1 по %2, т.к у сотрудника дата трудоустройства с %1"
                                  " до даты увольнения %2")
                       .arg(text(in), text(out)));
    else
        check.that(b.BonusData.isValid() && b.BonusData >= in,
                   QStringLiteral("Разрешено выбрать дату с %1, т.к у сотрудника дата трудоустройства с %1.")
                       .arg(text(in)));
    check.fits("BonusPrim", b.BonusPrim, QStringLiteral("Основание")).done();
}

Record<"BONUSWORK"> row(const WorkBonusData &b)
{
    Record<"BONUSWORK"> r;
    r.set("kod_swork", b.kod_swork).set("BonusData", b.BonusData).set("BonusSumma", b.BonusSumma)
        .set("BonusPrim", b.BonusPrim).set("Shtraf", b.Shtraf);
    return r;
}

} // namespace

namespace WorkBonus {

qint64 add(Database &db, const WorkBonusData &bonus)
{
    check(db, bonus);
    Transaction transaction(db);
    const qint64 kod = row(bonus).insert(db);
    transaction.commit();
    return kod;
}

void edit(Database &db, qint64 kod, const WorkBonusData &bonus)
{
    check(db, bonus);
    Transaction transaction(db);
    Directory::requireRow(db, "BONUSWORK", "Kod", kod, QStringLiteral("Запись не найдена!"));
    row(bonus).update(db, kod);
    transaction.commit();
}

void remove(Database &db, qint64 kod)
{
    Transaction transaction(db);
    SqlQuery::run(db, "delete from BONUSWORK where Kod=:kod", {{"kod", kod}});
    transaction.commit();
}

} // namespace WorkBonus
