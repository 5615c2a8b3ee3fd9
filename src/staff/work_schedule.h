#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>

class Database;

// The work schedule (SSMENA): at most one entry per employee and day, a
// working shift (WorkShift) with its hours or a day mark (the Kod of a
// SSMENATYPE row). Entries exist only within the employee's employment.
namespace WorkSchedule {

// One day of one employee, as a cell of the month's grid.
struct Cell {
    qint64 kod_swork = 0;
    QDate day;
};

struct Entry {
    int smenatype = 0;
    QTime smenabegin;   // invalid when not stored
    QTime smenaend;
    QString tp;         // the mark's code; empty for a shift
};

struct Employee {
    qint64 id = 0;
    QString workname;
    QString tabnomer;
    QDate datain;
    QDate dataout;      // invalid when not dismissed
    bool employedOn(const QDate &day) const;
};

// The month as the grid shows it: the employees employed in it (hired in or
// before it, not dismissed before it, not deleted) and their entries within
// their employment, keyed by employee and day of the month.
struct Month {
    QDate first;
    QList<Employee> employees;
    QHash<std::pair<qint64, int>, Entry> entries;
    const Entry *entry(qint64 kod_swork, int day) const;
};

Month month(const Database &db, int year, int month);

// The whole hours of a shift (minutes dropped: 09:00 to 17:30 is 8); a
// shift ending past midnight ends on the next day; 0 when a time is missing.
qint64 wholeHours(const Entry &entry);

// What a cell shows: the mark's code, or a shift's hours as "09:00-18:00"
// (an hour not stored gives an empty side, so "-" when neither is).
QString cellText(const Entry &entry);

// The same, as compact as a cell of a whole month on one screen allows:
// whole hours without their minutes ("9–21", "9:30–18"), a mark's code.
QString compactText(const Entry &entry);

// The public holidays of the labour code (1 to 8 January, 23 February,
// 8 March, 1 and 9 May, 12 June, 4 November).
bool isHoliday(const QDate &day);
// A day off of the production calendar: a weekend, a holiday, or the
// working day a holiday falling on a weekend moves to (January's holidays
// excepted, as the labour code has it). The government's yearly transfers
// of days off are not known here.
bool isDayOff(const QDate &day);

// The day becomes a working shift: an entry keeps its times, a new one gets
// the salon's standard hours. Refused outside the employee's employment.
void makeShift(Database &db, const Cell &cell);
// The working hours on every cell; cells outside the employment are skipped.
// Refused without both times.
void setHours(Database &db, const QList<Cell> &cells, const QTime &start, const QTime &end);
// A day mark on every cell, keeping an entry's times; a new entry gets the
// standard hours. Cells outside the employment are skipped.
void setMark(Database &db, const QList<Cell> &cells, int smenatype);
void clear(Database &db, const QList<Cell> &cells);

// The day-mark kinds, for the menu: Kod and SMENANAME, in key order.
QList<std::pair<int, QString>> markTypes(const Database &db);

} // namespace WorkSchedule
