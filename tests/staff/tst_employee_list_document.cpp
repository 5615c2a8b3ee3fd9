/*
 * Checks the employee list workbook that EmployeeListDocument::print writes into a temporary
 * folder. The workbook has a four-row title band, then one Line band for each employee. The same
 * data module and sink are used twice: once on an empty database, and again after the organisation
 * name and two employees are saved. The second print therefore reads both employees.
 */
#include "core/data_module.h"
#include "core/directories/organisation_details.h"
#include "core/reports/document_sink.h"
#include "staff/employee_directory.h"
#include "staff/employee_list_document.h"

#include "support/gtest_qt.h"
#include "support/test_database.h"
#include "support/xlsx_cells.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Turns a date into a count of days from the base date used here, which is how the printed sheet
// shows date cells, so dates can be compared as cell text.
QString serial(const QDate &date)
{
    return QString::number(QDate(1899, 12, 30).daysTo(date));
}

} // namespace

TEST(EmployeeListDocument, TitleThenOneLinePerEmployee)
{
    TestDatabase t;
    TDM dm(t.db());
    QTemporaryDir out;
    SavingDocumentSink sink(out.path());

    // No one yet: the heading alone, without a salon name.
    XlsxCells empty(EmployeeListDocument::print(dm, &sink));
    // With no employees only the four title rows come out, and B1, which holds the organisation
    // name, stays empty until a name is saved.
    EXPECT_EQ(empty.bands(), QStringList({"Title", "Title", "Title", "Title"}));
    EXPECT_EQ(empty.text("B1"), "");
    EXPECT_EQ(empty.text("B2"), "Сведения о сотрудниках");
    EXPECT_EQ(empty.text("C4"), "Ф.И.О.");

    OrganisationDetails::save(t.db(), {{"NAME", "Салон «Лотос»"}});
    EmployeeData maria;
    maria.tabnomerint = 12;
    maria.WORKNAME = "Смирнова Мария Ивановна";
    maria.JOB = "Парикмахер";
    maria.ADRESS = "ул. Садовая, 5";
    maria.TEL = "+7 900 123-45-67";
    maria.MDAY = QDate(1990, 4, 17);
    maria.DATAIN = QDate(2024, 2, 1);
    maria.CANPR = true;
    maria.PR = 40;
    EmployeeDirectory::add(t.db(), maria);
    // Olga is copied from Maria so that only the fields changed below differ. MDAY is cleared to
    // check that a missing birthday prints as an empty cell.
    EmployeeData olga = maria;
    olga.tabnomerint = 13;
    olga.WORKNAME = "Козлова Ольга";
    olga.MDAY = {};
    olga.OUTB = true;
    olga.DATAOUT = QDate(2025, 6, 30);
    EmployeeDirectory::add(t.db(), olga);

    const XlsxCells sheet(EmployeeListDocument::print(dm, &sink));
    // Two employees give two Line rows, rows 5 and 6, with Maria first.
    EXPECT_EQ(sheet.bands(), QStringList({"Title", "Title", "Title", "Title", "Line", "Line"}));
    EXPECT_EQ(sheet.text("B1"), "Салон «Лотос»");
    const QStringList first = {sheet.text("B5"), sheet.text("C5"), sheet.text("D5"), sheet.text("E5"), sheet.text("F5"),
                               sheet.text("G5"), sheet.text("H5"), sheet.text("I5")};
    EXPECT_EQ(first, QStringList({"12", "Смирнова Мария Ивановна", "Парикмахер", "ул. Садовая, 5", "+7 900 123-45-67",
                                  serial(QDate(1990, 4, 17)), serial(QDate(2024, 2, 1)), ""}));
    // Unknown birthday stays empty; the dismissed one shows the date of leaving.
    EXPECT_EQ(sheet.text("C6"), "Козлова Ольга");
    EXPECT_EQ(sheet.text("G6"), "");
    EXPECT_EQ(sheet.text("I6"), serial(QDate(2025, 6, 30)));
}
