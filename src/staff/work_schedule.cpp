#include "staff/work_schedule.h"

#include "core/date_time.h"
#include "core/day_mark.h"
#include "core/db/record_writer.h"
#include "core/db/row.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/directories/program_params.h"
#include "core/errors.h"

namespace WorkSchedule {

namespace {

Employee employeeOf(const SqlQuery &query)
{
    const Row<"SWORK"> row(query);
    return {row.integer("ID"), row.text("WORKNAME"), row.text("tabnomer"), row.date("DATAIN"), row.date("DATAOUT")};
}

Employee employee(const Database &db, qint64 id)
{
    SqlQuery query(db, "select ID, WORKNAME, tabnomer, DATAIN, DATAOUT from SWORK where ID=:id");
    query.bind("id", id).exec();
    if (!query.next())
        return {};
    return employeeOf(query);
}

// The employee's entry of the day, 0 when there is none.
qint64 entryOf(const Database &db, const Cell &cell)
{
    return SqlQuery::scalar(db, "select Kod from SSMENA where kod_swork=:w and smenaday=:d",
                            {{"w", cell.kod_swork}, {"d", DateTime::dateValue(cell.day)}})
        .toLongLong();
}

Seconds seconds(const QTime &time)
{
    return {QTime(0, 0).secsTo(time)};
}

// Writes `change` over the cell's entry, or a new entry from `fresh`; one
// entry per employee and day, never outside the employment.
template <class Change>
void put(Database &db, const Cell &cell, const Change &change, Record<"SSMENA"> fresh)
{
    if (const qint64 kod = entryOf(db, cell)) {
        change.update(db, kod);
        return;
    }
    fresh.set("kod_swork", cell.kod_swork).set("smenaday", cell.day).insert(db);
}

template <class Write>
void eachEmployed(Database &db, const QList<Cell> &cells, const Write &write)
{
    Transaction transaction(db);
    QHash<qint64, Employee> employees;
    for (const Cell &cell : cells) {
        auto found = employees.find(cell.kod_swork);
        if (found == employees.end())
            found = employees.insert(cell.kod_swork, employee(db, cell.kod_swork));
        if (found->employedOn(cell.day))
            write(cell);
    }
    transaction.commit();
}

} // namespace

bool Employee::employedOn(const QDate &day) const
{
    return id != 0 && datain.isValid() && datain <= day && (!dataout.isValid() || day <= dataout);
}

const Entry *Month::entry(qint64 kod_swork, int day) const
{
    const auto found = entries.constFind({kod_swork, day});
    return found == entries.cend() ? nullptr : &*found;
}

Month month(const Database &db, int year, int monthNumber)
{
    Month m;
    m.first = QDate(year, monthNumber, 1);
    if (!m.first.isValid())
        return m;
    const QVariant first = DateTime::dateValue(m.first);
    const QVariant next = DateTime::dateValue(m.first.addMonths(1));
    SqlQuery people(db, "select ID, WORKNAME, tabnomer, DATAIN, DATAOUT from SWORK"
                        " where DATAIN<:next and (DATAOUT>=:first or DATAOUT is null) and WORKDELETE=0 order by ID");
    people.bind("first", first).bind("next", next).exec();
    while (people.next())
        m.employees.append(employeeOf(people));

    SqlQuery entries(db, "select s.kod_swork, s.smenaday, s.smenatype, s.smenabegin, s.smenaend, t.TP from SSMENA s"
                         " join SWORK w on w.ID=s.kod_swork left join SSMENATYPE t on t.Kod=s.smenatype"
                         " where s.smenaday>=:first and s.smenaday<:next"
                         " and w.DATAIN<=s.smenaday and (w.DATAOUT>=s.smenaday or w.DATAOUT is null)");
    entries.bind("first", first).bind("next", next).exec();
    const Row<"SSMENA"> shift(entries);
    const Row<"SSMENATYPE"> type(entries);
    while (entries.next()) {
        m.entries.insert({shift.integer("kod_swork"), shift.date("smenaday").day()},
                         {int(shift.integer("smenatype")), shift.timeOfDay("smenabegin"), shift.timeOfDay("smenaend"),
                          type.text("TP")});
    }
    return m;
}

qint64 wholeHours(const Entry &entry)
{
    if (!entry.smenabegin.isValid() || !entry.smenaend.isValid())
        return 0;
    constexpr int day = 24 * 3600;
    return ((entry.smenabegin.secsTo(entry.smenaend) + day) % day) / 3600;
}

QString cellText(const Entry &entry)
{
    if (entry.smenatype != WorkShift)
        return entry.tp;
    const auto hhmm = [](const QTime &time) { return time.isValid() ? time.toString("hh:mm") : QString(); };
    return hhmm(entry.smenabegin) + '-' + hhmm(entry.smenaend);
}

QString compactText(const Entry &entry)
{
    if (entry.smenatype != WorkShift)
        return entry.tp;
    const auto time = [](const QTime &t) {
        if (!t.isValid())
            return QString();
        return t.minute() ? QStringLiteral("%1:%2").arg(t.hour()).arg(t.minute(), 2, 10, QChar('0'))
                          : QString::number(t.hour());
    };
    return time(entry.smenabegin) + QChar(0x2013) + time(entry.smenaend);
}

bool isHoliday(const QDate &day)
{
    const int m = day.month(), d = day.day();
    return (m == 1 && d <= 8) || (m == 2 && d == 23) || (m == 3 && d == 8) || (m == 5 && (d == 1 || d == 9))
        || (m == 6 && d == 12) || (m == 11 && d == 4);
}

bool isDayOff(const QDate &day)
{
    const auto weekend = [](const QDate &d) { return d.dayOfWeek() >= 6; };
    if (weekend(day) || isHoliday(day))
        return true;
    // A run of days off holding holidays that fell on a weekend gives that
    // many working days off after it, one after another.
    QDate d = day.addDays(-1);
    int workingBefore = 0;
    while (!weekend(d) && !isHoliday(d) && workingBefore < 3) {
        ++workingBefore;
        d = d.addDays(-1);
    }
    int owed = 0;
    for (; weekend(d) || isHoliday(d); d = d.addDays(-1))
        if (isHoliday(d) && weekend(d) && d.month() != 1)
            ++owed;
    return workingBefore < owed;
}

void makeShift(Database &db, const Cell &cell)
{
    if (!employee(db, cell.kod_swork).employedOn(cell.day))
        throw DomainError(QStringLiteral(
            "Невозможно создать в этот день, возможно сотрудник уволен или еще не приняли на работу, смотрите в "
            "справочнике сотрудников дату принятия на работу и дату увольнения с работы!\nВнимание!"));
    const ProgramParams params = ProgramParamsStore::read(db);
    Transaction transaction(db);
    Record<"SSMENA"> fresh;
    fresh.set("smenatype", WorkShift).set("smenabegin", seconds(params.TIMESTART)).set("smenaend", seconds(params.TIMEEND));
    put(db, cell, Record<"SSMENA">().set("smenatype", WorkShift), fresh);
    transaction.commit();
}

void setHours(Database &db, const QList<Cell> &cells, const QTime &start, const QTime &end)
{
    if (!start.isValid() || !end.isValid())
        throw DomainError(QStringLiteral("Укажите время начала и окончания смены!"));
    Record<"SSMENA"> hours;
    hours.set("smenatype", WorkShift).set("smenabegin", seconds(start)).set("smenaend", seconds(end));
    eachEmployed(db, cells, [&](const Cell &cell) { put(db, cell, hours, hours); });
}

void setMark(Database &db, const QList<Cell> &cells, int smenatype)
{
    const ProgramParams params = ProgramParamsStore::read(db);
    Record<"SSMENA"> fresh;
    fresh.set("smenatype", smenatype).set("smenabegin", seconds(params.TIMESTART))
        .set("smenaend", seconds(params.TIMEEND));
    Record<"SSMENA"> mark;
    mark.set("smenatype", smenatype);
    eachEmployed(db, cells, [&](const Cell &cell) { put(db, cell, mark, fresh); });
}

void clear(Database &db, const QList<Cell> &cells)
{
    Transaction transaction(db);
    for (const Cell &cell : cells)
        SqlQuery::run(db, "delete from SSMENA where kod_swork=:w and smenaday=:d",
                      {{"w", cell.kod_swork}, {"d", DateTime::dateValue(cell.day)}});
    transaction.commit();
}

QList<std::pair<int, QString>> markTypes(const Database &db)
{
    QList<std::pair<int, QString>> types;
    SqlQuery query(db, "select Kod, SMENANAME from SSMENATYPE order by Kod");
    query.exec();
    const Row<"SSMENATYPE"> type(query);
    while (query.next())
        types.append({int(type.integer("Kod")), type.text("SMENANAME")});
    return types;
}

} // namespace WorkSchedule
