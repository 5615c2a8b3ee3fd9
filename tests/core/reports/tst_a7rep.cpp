#include "core/reports/a7rep.h"

#include "core/errors.h"
#include "core/money.h"
#include "core/reports/document_sink.h"
#include "core/reports/ooxml_package.h"
#include "support/gtest_qt.h"
#include "support/xlsx_cells.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// bands.xlsx: "Title" (row 1, B1:D1 merged, "Отчёт за #period#"), "Head"
// (row 2, the print titles), "Line" (row 3: #name#, #count#, #price#,
// E = C*D, a red format when the price is negative), "Foot" (row 4, "Итого:
// #sum# шт." and a running sum), and "Long" (rows 299 to 301, running past
// the 300-row window). Texts are shared strings.
const QString bands = QStringLiteral(TAVRENIX_FIXTURES "/bands.xlsx");

class A7RepTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    SavingDocumentSink sink{dir.path()};
    TA7Rep rep{&sink};

    // Title, Head, two Lines and the Foot, as a journal prints.
    QString buildJournal()
    {
        rep.OpenTemplate(bands);
        rep.PasteBand("Title");
        rep.SetValue("#period#", "май");
        rep.PasteBand("Head");
        rep.PasteBand("Line");
        rep.SetValue("#name#", "Стрижка");
        rep.SetValue("#count#", 2);
        rep.SetValue("#price#", QVariant::fromValue(Money::fromUnits(15005000)));
        rep.PasteBand("Line");
        rep.SetValue("#name#", QVariant());
        rep.SetValue("#count#", 0);
        rep.SetValue("#price#", -10.5);
        rep.PasteBand("Foot");
        rep.SetValue("#sum#", 2);
        rep.SetValue("#total#", QVariant::fromValue(Money::fromUnits(29960000)));
        return rep.Show("май");
    }
};

// A template with a cell and a shared string nested deeper than any real
// one (a damaged or hostile file) is filled like any other: reading,
// copying, filling and dropping its template rows never run out of stack.
TEST_F(A7RepTest, DeeplyNestedTemplateIsFilled)
{
    constexpr int depth = 100000;
    const auto deep = [](const QByteArray &inner) -> QByteArray {
        return QByteArray("<x>").repeated(depth) + inner + QByteArray("</x>").repeated(depth);
    };
    OoxmlPackage package = OoxmlPackage::loadFolder(QStringLiteral(TAVRENIX_FIXTURES_SOURCE "/bands.xlsx"));
    QByteArray sheet = package.part("xl/worksheets/sheet1.xml");
    const qsizetype lineEnd = sheet.indexOf("</row>", sheet.indexOf("<row r=\"3\""));
    sheet.insert(lineEnd, "<c r=\"G3\" t=\"inlineStr\"><is>" + deep("<t>#name#</t>") + "</is></c>");
    package.setPart("xl/worksheets/sheet1.xml", sheet);
    QByteArray strings = package.part("xl/sharedStrings.xml");
    strings.insert(strings.indexOf("</sst>"), "<si>" + deep("<t>глубоко</t>") + "</si>");
    package.setPart("xl/sharedStrings.xml", strings);
    const QString path = dir.filePath("Глубокий.xlsx");
    package.save(path);

    rep.OpenTemplate(path);
    rep.PasteBand("Line");
    rep.SetValue("#name#", "Стрижка");
    const XlsxCells out(rep.Show());
    EXPECT_EQ(out.text("B1"), "Стрижка");
    EXPECT_EQ(out.text("G1"), "Стрижка");
}

TEST_F(A7RepTest, BandsArePastedInOrderAndFilledSeparately)
{
    const XlsxCells out(buildJournal());
    // Column A keeps the band names; nothing of the template is left below.
    EXPECT_EQ(out.bands(), QStringList({"Title", "Head", "Line", "Line", "Foot"}));
    EXPECT_EQ(out.lastRow(), 5);

    EXPECT_EQ(out.text("B1"), "Отчёт за май");              // fixed text kept around the value
    EXPECT_EQ(out.cell("B1")->type, "inlineStr");            // the shared string stays as it was
    EXPECT_EQ(out.cell("B1")->style, 2);
    EXPECT_EQ(out.text("B3"), "Стрижка");
    EXPECT_EQ(out.cell("B4")->type, "");                      // null empties the placeholder
    EXPECT_EQ(out.text("B4"), "");
    EXPECT_EQ(out.text("B5"), "Итого: 2 шт.");

    // A cell holding only the placeholder becomes a number, keeping its style.
    EXPECT_EQ(out.cell("C3")->type, "n");
    EXPECT_EQ(out.text("C3"), "2");
    EXPECT_EQ(out.text("C4"), "0");                           // 0 writes "0"
    EXPECT_EQ(out.text("D3"), "1500.5");
    EXPECT_EQ(out.cell("D3")->style, 1);
    EXPECT_EQ(out.text("D4"), "-10.5");
    EXPECT_EQ(out.text("D5"), "2996");
}

TEST_F(A7RepTest, RangesAndFormulasFollowTheCopies)
{
    const XlsxCells out(buildJournal());
    EXPECT_EQ(out.cell("E3")->formula, "C3*D3");
    EXPECT_EQ(out.cell("E4")->formula, "C4*D4");
    // The foot's running sum covers the lines above it.
    EXPECT_EQ(out.cell("E5")->formula, "SUM($E$3:E4)");
    EXPECT_EQ(out.merges(), QStringList({"B1:D1"}));
    EXPECT_EQ(out.definedName("_xlnm.Print_Area"), "'Лист 1'!$B$1:$E$5");
    EXPECT_EQ(out.definedName("_xlnm.Print_Titles"), "'Лист 1'!$2:$2");

    pugi::xml_node format = out.sheet.child("worksheet").child("conditionalFormatting");
    EXPECT_STREQ(format.attribute("sqref").value(), "D3 D4");
    EXPECT_STREQ(format.child("cfRule").child("formula").text().get(), "D3<0");
    EXPECT_FALSE(format.next_sibling("conditionalFormatting"));
    EXPECT_STREQ(out.sheet.child("worksheet").child("dimension").attribute("ref").value(), "A1:F5");

    // The suite recalculates on opening and finds no stale order of calculation.
    EXPECT_FALSE(out.package.contains("xl/calcChain.xml"));
    EXPECT_FALSE(out.package.part("xl/_rels/workbook.xml.rels").contains("calcChain"));
    EXPECT_FALSE(out.package.part("[Content_Types].xml").contains("calcChain"));
    EXPECT_STREQ(out.workbook.child("workbook").child("calcPr").attribute("fullCalcOnLoad").value(), "1");
}

TEST_F(A7RepTest, PartsNotEditedAreCopiedByteForByte)
{
    const OoxmlPackage original = OoxmlPackage::loadFolder(QStringLiteral(TAVRENIX_FIXTURES_SOURCE "/bands.xlsx"));
    const XlsxCells out(buildJournal());
    for (const char *part : {"xl/sharedStrings.xml", "docProps/core.xml", "xl/styles.xml", "_rels/.rels"})
        EXPECT_EQ(out.package.part(part), original.part(part)) << part;
    EXPECT_EQ(out.package.partNames().first(), "[Content_Types].xml");
}

TEST_F(A7RepTest, BandOutsideTheWindowPastesNothing)
{
    rep.OpenTemplate(bands);
    rep.PasteBand("Title");
    rep.SetValue("#period#", "июнь");
    // "Long" runs on past row 300, "Нет" does not exist: neither is pasted,
    // and a value set afterwards does not land in the band before.
    for (const char *missing : {"Long", "Нет"}) {
        rep.PasteBand(missing);
        EXPECT_EQ(rep.FirstBandLine(), 0);
        EXPECT_EQ(rep.LastBandLine(), 0);
        EXPECT_EQ(rep.CurrentLine(), 2);
    }
    rep.SetValue("июнь", "июль");
    const XlsxCells out(rep.Show());
    EXPECT_EQ(out.bands(), QStringList({"Title"}));
    EXPECT_EQ(out.text("B1"), "Отчёт за июнь");
}

TEST_F(A7RepTest, DatesBecomeDateCellsOnlyWhenAlone)
{
    rep.OpenTemplate(bands);
    rep.PasteBand("Line");
    rep.SetValue("#name#", QDate(2026, 3, 8));
    rep.SetValue("#count#", QDateTime(QDate(2026, 3, 8), QTime(14, 30)));
    rep.PasteBand("Title");
    rep.SetValue("#period#", QDate(2026, 3, 8));
    const XlsxCells out(rep.Show());
    EXPECT_EQ(out.cell("B1")->type, "n");
    EXPECT_EQ(out.text("B1"), "46089");
    EXPECT_EQ(out.numberFormat(out.cell("B1")->style), "dd.mm.yyyy");
    EXPECT_EQ(out.numberFormat(out.cell("C1")->style), "dd.mm.yyyy hh:mm");
    EXPECT_EQ(out.text("C1").left(11), "46089.60416");
    EXPECT_EQ(out.text("B2"), "Отчёт за 08.03.2026");
}

TEST_F(A7RepTest, LongReportKeepsEveryLineInOrderAndReportsProgress)
{
    struct Recorder : ReportProgress {
        std::vector<int> *lines;
        explicit Recorder(std::vector<int> *l) : lines(l) {}
        void line(int currentLine) override { lines->push_back(currentLine); }
    };
    std::vector<int> lines;
    TA7Rep::setProgressFactory([&lines] { return std::make_unique<Recorder>(&lines); });
    rep.OpenTemplate(bands);
    for (int i = 1; i <= 2000; ++i) {
        rep.PasteBand("Line");
        rep.SetValue("#name#", QStringLiteral("Строка %1").arg(i));
        rep.SetValue("#count#", i);
    }
    rep.PasteBand("Foot");
    const XlsxCells out(rep.Show());
    EXPECT_EQ(out.lastRow(), 2001);
    EXPECT_EQ(out.text("B1500"), "Строка 1500");
    EXPECT_EQ(out.text("C2000"), "2000");
    EXPECT_EQ(out.cell("E2001")->formula, "SUM($E$1:E2000)");
    TA7Rep::setProgressFactory({});
    ASSERT_EQ(lines.size(), 2001u);
    EXPECT_EQ(lines.front(), 2);
    EXPECT_EQ(lines.back(), 2002);
}

TEST_F(A7RepTest, MissingTemplateIsAnErrorForTheUser)
{
    try {
        rep.OpenTemplate(dir.filePath("Нет такого.xlsx"));
        FAIL() << "no error";
    } catch (const DomainError &e) {
        EXPECT_TRUE(e.message().contains("Нет такого.xlsx"));
    }
}

} // namespace

// A cell whose reference has more letters than a sheet has columns (a
// damaged or hostile file) names no column: the band's width is that of the
// others, and the report is filled.
TEST_F(A7RepTest, CellBeyondTheLastColumnIsLeftOutOfTheWidth)
{
    rep.OpenTemplate(bands);
    const int width = rep.MaxBandColumns();
    OoxmlPackage package = OoxmlPackage::loadFolder(QStringLiteral(TAVRENIX_FIXTURES_SOURCE "/bands.xlsx"));
    QByteArray sheet = package.part("xl/worksheets/sheet1.xml");
    const qsizetype lineEnd = sheet.indexOf("</row>", sheet.indexOf("<row r=\"3\""));
    sheet.insert(lineEnd, "<c r=\"ZZZZZZZZZZZZ3\" t=\"inlineStr\"><is><t>#name#</t></is></c>");
    package.setPart("xl/worksheets/sheet1.xml", sheet);
    const QString path = dir.filePath("Широкий.xlsx");
    package.save(path);

    rep.OpenTemplate(path);
    EXPECT_EQ(rep.MaxBandColumns(), width);
    rep.PasteBand("Line");
    rep.SetValue("#name#", "Стрижка");
    const XlsxCells out(rep.Show());
    EXPECT_EQ(out.text("B1"), "Стрижка");
}
