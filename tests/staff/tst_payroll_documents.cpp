/*
 * Builds two spreadsheets from a test database and reads them back cell by cell. The first is the
 * monthly timesheet, laid out from shifts and day marks. The second is the payroll calculation,
 * laid out from rows given in memory. Each test saves its output through a document sink into a
 * temporary directory, which is removed when the test ends. It then checks the band names and cell
 * texts that the printing code produced.
 */
#include "core/data_module.h"
#include "core/directories/organisation_details.h"
#include "core/reports/document_sink.h"
#include "staff/payroll_calculation.h"
#include "staff/payroll_documents.h"
#include "staff/timesheet_document.h"
#include "support/gtest_qt.h"
#include "support/journal_rows.h"
#include "support/test_database.h"
#include "support/xlsx_cells.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace JournalRows;

namespace {

// The cell of a row holding `text` in column C, "" when there is none.
int rowOf(const XlsxCells &sheet, const QString &column, const QString &text)
{
    // Scans rows 1 to the sheet's last row in the given column and returns the first whose text
    // matches exactly; 0 means no match, which the callers' ASSERT_GT and EXPECT_GT turn into a
    // failure.
    for (int r = 1; r <= sheet.lastRow(); ++r)
        if (sheet.text(column + QString::number(r)) == text)
            return r;
    return 0;
}

} // namespace

TEST(PayrollDocuments, TimesheetOfTheMonthsLength)
{
    TestDatabase t;
    QTemporaryDir out;
    SavingDocumentSink sink(out.path());
    OrganisationDetails::save(t.db(), {{"NAME", "Лотос"}, {"FULLNAME", "ООО «Лотос»"}, {"DIRECTOR", "Петрова"}});
    const qint64 anna = employee(t.db(), "Анна", QDate(2025, 1, 1));
    const qint64 olga = employee(t.db(), "Ольга", QDate(2025, 1, 1));
    // 9:00 to 17:30 counts as 8 whole hours and 9:00 to 21:00 as 12, so Anna's line ends with 2
    // days and 20 hours.
    shift(t.db(), anna, QDate(2026, 2, 2), QTime(9, 0), QTime(17, 30));
    shift(t.db(), anna, QDate(2026, 2, 20), QTime(9, 0), QTime(21, 0));
    mark(t.db(), anna, QDate(2026, 2, 3), "Б");
    mark(t.db(), olga, QDate(2026, 2, 3), "Б");
    mark(t.db(), olga, QDate(2026, 2, 4), "О");
    mark(t.db(), olga, QDate(2026, 2, 5), "В");   // beyond the form's eleven columns

    const XlsxCells sheet(TimesheetDocument::print(TDM(t.db()), 2026, 2, QDate(2026, 3, 1), &sink));
    EXPECT_EQ(rowOf(sheet, "B", "ООО «Лотос»"), 1);
    EXPECT_GT(rowOf(sheet, "B", "учета рабочего времени за Февраль 2026"), 0);
    EXPECT_EQ(sheet.bands().count("TitleLine"), 4) << "two lines per employee";

    const int a = rowOf(sheet, "C", "Анна");
    const int o = rowOf(sheet, "C", "Ольга");
    ASSERT_GT(a, 0);
    // Each employee fills two sheet rows, days 1 to 15 and then day 16 onwards, so Olga's first
    // row sits two below Anna's.
    ASSERT_EQ(o, a + 2);
    // Columns: E.. for days 1..15 on the first line, 16..28 on the second; then days, hours, and the codes.
    const auto at = [&](int row, const char *column) { return sheet.text(QStringLiteral("%1%2").arg(column).arg(row)); };
    EXPECT_EQ(at(a, "F"), "8") << "09:00 to 17:30";
    EXPECT_EQ(at(a, "G"), "Б");
    EXPECT_EQ(at(a, "H"), " ") << "a day without an entry is blank";
    EXPECT_EQ(at(a + 1, "I"), "12") << "the 20th";
    EXPECT_EQ(at(a + 1, "R"), "X") << "February has no 29th";
    EXPECT_EQ(at(a, "U"), "2");
    EXPECT_EQ(at(a, "V"), "20");
    EXPECT_EQ(at(o, "I"), "В");
    EXPECT_EQ(at(o, "U"), "0");
    // Sick leave is mark 5 ("Б"), leave mark 1 ("О").
    EXPECT_EQ(at(o, "W"), "1");
    EXPECT_EQ(at(o, "AA"), "1");
    EXPECT_EQ(at(a, "AA"), "1");
    const int foot = rowOf(sheet, "B", "Итого:");
    EXPECT_EQ(at(foot, "V"), "20");
    EXPECT_EQ(at(foot, "AA"), "2");
    EXPECT_EQ(at(foot, "AG"), "0");
    EXPECT_EQ(sheet.text("B3"), "Сокращенное наименование: Лотос");
    EXPECT_EQ(sheet.text("B4"), "Руководитель: Петрова");
}

TEST(PayrollDocuments, CalculationWithItsTotals)
{
    TestDatabase t;
    QTemporaryDir out;
    SavingDocumentSink sink(out.path());
    const QList<PayrollRow> rows = {
        {1, "7", "Анна", 9, rub("900"), rub("10.5"), rub("-100"), {}, rub("800")},
        {2, "8", "Ольга", 3, rub("300"), {}, {}, rub("1600"), {}},
    };
    // Each money field of a row adds into J: Anna 900 + 10.5 − 100 + 800 = 1610.5 and Olga 300 +
    // 1600 = 1900. Foot row 7 sums J to 3510.5 and the 9 and 3 in D to 12.
    const XlsxCells sheet(PayrollDocuments::calculation(rows, {2026, 3}, &sink));
    EXPECT_EQ(sheet.bands(), QStringList({"Title", "Title", "Title", "Title", "Line", "Line", "Foot"}));
    EXPECT_EQ(sheet.text("B2"), "За Март 2026 г.");
    EXPECT_EQ(sheet.text("C5"), "Анна");
    EXPECT_EQ(sheet.text("J5"), "1610.5");
    EXPECT_EQ(sheet.text("D7"), "12");
    EXPECT_EQ(sheet.text("J7"), "3510.5");
}
