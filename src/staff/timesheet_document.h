#pragma once

#include <QDate>
#include <QString>

class DocumentSink;
class TDM;

namespace TimesheetDocument {

// The month's timesheet, laid out like the unified timesheet form, from the
// workbook made for the month's length ("Табель28.xlsx" ... "Табель31.xlsx"):
// per employee each day's hours or mark code, the days and hours worked and
// the count of each of the marks 1 to 11; the sheet's totals at the foot.
// `today` is the date the sheet is made on. Returns the file written.
QString print(const TDM &dm, int year, int month, const QDate &today, DocumentSink *sink = nullptr);

} // namespace TimesheetDocument
