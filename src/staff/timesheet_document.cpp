/*
 * Prints the month's timesheet into the A7 report workbook chosen by the month's day count, so
 * every marker day1..dayN exists in the band. It reads the month's work schedule and the
 * organisation details and fills a title band. It then pastes one line band per employee and a
 * foot band with the sums. Each employee's Counts is written into that employee's line and then
 * added to the sheet's Counts, so the foot equals the sum of the lines.
 */
#include "staff/timesheet_document.h"

#include "core/data_module.h"
#include "core/day_mark.h"
#include "core/directories/organisation_details.h"
#include "core/reports/a7rep.h"
#include "staff/work_schedule.h"

#include <array>

namespace TimesheetDocument {

namespace {

// The columns of the marks 1 to 11, in the order of their type numbers.
constexpr std::array<const char *, 11> MarkColumns = {"a", "b", "v", "g", "d", "k", "o", "r", "p", "oz", "y"};

// Tallies for one line or the whole sheet: marks[i] counts days whose mark type is i + 1, while
// days and hours count working shifts only.
struct Counts {
    std::array<qint64, MarkColumns.size()> marks{};
    qint64 days = 0;
    qint64 hours = 0;

    // Adds field by field, so the sheet's totals keep the same mark order as the lines.
    Counts &operator+=(const Counts &other)
    {
        for (size_t i = 0; i < marks.size(); ++i)
            marks[i] += other.marks[i];
        days += other.days;
        hours += other.hours;
        return *this;
    }
};

// Template markers are names wrapped in '#': "a" becomes "#a#" and "day5" becomes "#day5#".
QString marker(const QString &name)
{
    return '#' + name + '#';
}

} // namespace

QString print(const TDM &dm, int year, int month, const QDate &today, DocumentSink *sink)
{
    const WorkSchedule::Month schedule = WorkSchedule::month(dm.db(), year, month);
    // Gives 28 to 31, which picks the template and bounds the day loop.
    const int days = schedule.first.daysInMonth();
    const auto salon = OrganisationDetails::read(dm.db());
    TA7Rep Rep(sink);
    Rep.OpenTemplate(QStringLiteral("Табель%1.xlsx").arg(days));
    Rep.PasteBand(QStringLiteral("Title"));
    Rep.SetValue("#fullname#", salon.value("FULLNAME"));
    Rep.SetValue("#shortname#", salon.value("NAME"));
    Rep.SetValue("#director#", salon.value("DIRECTOR"));
    // The date and the month text both start with a space in the cell.
    Rep.SetValue("#dt#", QString(QLatin1Char(' ') + today.toString("dd.MM.yyyy")));
    Rep.SetValue("#month_year#", QStringLiteral(" %1 %2").arg(TDM::month(month)).arg(year));

    Counts sheet;
    for (const WorkSchedule::Employee &employee : schedule.employees) {
        Counts own;
        Rep.PasteBand(QStringLiteral("TitleLine"));
        Rep.SetValue("#numwork#", employee.tabnomer);
        Rep.SetValue("#workname#", employee.workname);
        for (int day = 1; day <= days; ++day) {
            const QString dayMarker = marker(QStringLiteral("day%1").arg(day));
            const WorkSchedule::Entry *entry = schedule.entry(employee.id, day);
            // A day with no schedule entry gets a single space, so its marker is still replaced in
            // the band.
            if (!entry) {
                Rep.SetValue(dayMarker, QStringLiteral(" "));
            } else if (entry->smenatype == WorkShift) {
                // A working shift shows its whole hours and counts as one day. A shift of 8 hours
                // adds 1 to days and 8 to hours.
                const qint64 hours = WorkSchedule::wholeHours(*entry);
                Rep.SetValue(dayMarker, hours);
                ++own.days;
                own.hours += hours;
            } else {
                // Any other entry prints its code tp. Type 1 counts under "a" (index 0) and type
                // 11 under "y".
                Rep.SetValue(dayMarker, entry->tp);
                // Marks beyond the form's eleven columns show their code but count nowhere.
                if (entry->smenatype >= 1 && entry->smenatype <= int(MarkColumns.size()))
                    ++own.marks[size_t(entry->smenatype - 1)];
            }
        }
        Rep.SetValue("#otrday#", own.days);
        Rep.SetValue("#otrhour#", own.hours);
        for (size_t i = 0; i < MarkColumns.size(); ++i)
            Rep.SetValue(marker(MarkColumns[i]), own.marks[i]);
        sheet += own;
    }
    Rep.PasteBand(QStringLiteral("TitleFoot"));
    Rep.SetValue("#otrdaysumma#", sheet.days);
    Rep.SetValue("#otrhoursumma#", sheet.hours);
    for (size_t i = 0; i < MarkColumns.size(); ++i)
        Rep.SetValue(marker(QStringLiteral("%1_sum").arg(MarkColumns[i])), sheet.marks[i]);
    return Rep.Show(QStringLiteral("%1 %2").arg(TDM::month(month)).arg(year));
}

} // namespace TimesheetDocument
