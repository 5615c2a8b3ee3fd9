/*
 * Adds a bar chart to a finished xlsx package. addChartToWorkbook reads workbook.xml and finds the
 * part of the first sheet through its relationship. It writes the chart's figures as a new hidden
 * worksheet, then a chart part whose formulas point at that sheet and whose caches repeat its
 * values. It also writes a drawing part that anchors the chart under the first sheet's table. Each
 * new part gets a content-type override and a relationship from its parent. placeUnderTable also
 * edits the workbook's print area and the sheet's row breaks, so both XML trees are serialized
 * only after it runs. ChartDocumentSink applies all of this to a copy of each document before
 * passing it on.
 */
#include "reports/xlsx_chart.h"

#include "core/reports/cell_refs.h"
#include "core/reports/ooxml_package.h"
#include "core/reports/ooxml_xml.h"
#include "core/reports/xlsx_sheet_geometry.h"

#include <QHash>

#include <pugixml.hpp>

#include <cmath>
#include <optional>

namespace {

// Declared on the worksheet root when it lacks it, so the r:id attribute of the added drawing
// element resolves.
const char *const RelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Used both as the hidden sheet's name in workbook.xml and inside the chart's formulas, so the two
// always match.
const char *const DataSheetName = "Диаграмма";

QString escaped(const QString &text)
{
    // Every text put into the XML strings here goes through this, so a label such as "A & B"
    // becomes "A &amp; B".
    return text.toHtmlEscaped();
}

QString number(double value)
{
    // Fifteen significant digits in 'g' form, so 1234.5 is written as "1234.5" with no trailing
    // zeros.
    return QString::number(value, 'g', 15);
}

// A part name not yet in the package: base1.xml, base2.xml ...
QString freePart(const OoxmlPackage &package, const QString &base)
{
    // Returns the lowest free number, so it fills gaps: with sheet1.xml and sheet3.xml present it
    // returns sheet2.xml.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1%2.xml").arg(base).arg(n);
        if (!package.contains(name))
            return name;
    }
}

// The last part of a path: "xl/worksheets/sheet2.xml" -> "sheet2.xml".
QString fileOf(const QString &part)
{
    // With no slash lastIndexOf gives -1, so the whole string is returned.
    return part.mid(part.lastIndexOf('/') + 1);
}

// Adds a relationship from `source` to `target` (relative to the source's
// folder) and returns its id.
QString relate(OoxmlPackage &package, const QString &source, const QString &type, const QString &target)
{
    // The .rels part sits beside the source; when it does not exist yet, a new Relationships root
    // is created.
    const QString relsPart = OoxmlXml::relsPartName(source);
    pugi::xml_document rels;
    if (package.contains(relsPart))
        OoxmlXml::parsePart(rels, package, relsPart);
    pugi::xml_node root = rels.child("Relationships");
    if (!root) {
        root = rels.append_child("Relationships");
        root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
    }
    QString id;
    // Tries rIdChart1, rIdChart2 ... and takes the first Id not already in this .rels part.
    for (int n = 1; id.isEmpty(); ++n) {
        const QString candidate = QStringLiteral("rIdChart%1").arg(n);
        if (!root.find_child_by_attribute("Relationship", "Id", candidate.toUtf8().constData()))
            id = candidate;
    }
    pugi::xml_node rel = root.append_child("Relationship");
    rel.append_attribute("Id") = id.toUtf8().constData();
    // `type` is the relationship type without its common prefix, which is prepended here.
    rel.append_attribute("Type") = (QStringLiteral("http://schemas.openxmlformats.org/") + type).toUtf8().constData();
    rel.append_attribute("Target") = target.toUtf8().constData();
    package.setPart(relsPart, OoxmlXml::serialize(rels));
    return id;
}

// Adds an Override for the part to [Content_Types].xml; part names there are absolute, hence the
// leading '/'.
void declareContent(OoxmlPackage &package, const QString &part, const char *contentType)
{
    pugi::xml_document types;
    OoxmlXml::parsePart(types, package, QStringLiteral("[Content_Types].xml"));
    pugi::xml_node over = types.child("Types").append_child("Override");
    over.append_attribute("PartName") = ('/' + part).toUtf8().constData();
    over.append_attribute("ContentType") = contentType;
    package.setPart(QStringLiteral("[Content_Types].xml"), OoxmlXml::serialize(types));
}

// The sheet that holds the chart's figures: the labels in column A, the
// values in column B, under a heading row.
QByteArray dataSheet(const ReportChart &chart)
{
    // Inline strings keep the new sheet independent of the workbook's shared strings.
    auto text = [](const QString &ref, const QString &value) {
        return QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
            .arg(ref, escaped(value));
    };
    // B1 holds the value title; the chart takes its series name from this cell.
    QString rows = QStringLiteral("<row r=\"1\">%1%2</row>").arg(text("A1", chart.title), text("B1", chart.valueTitle));
    for (int i = 0; i < chart.labels.size(); ++i) {
        // Label i lands in row i + 2, so the first label is in A2, under the heading.
        const int row = i + 2;
        rows += QStringLiteral("<row r=\"%1\">%2<c r=\"B%1\"><v>%3</v></c></row>")
                    .arg(row)
                    .arg(text(QStringLiteral("A%1").arg(row), chart.labels[i]), number(chart.values.value(i)));
    }
    // The dimension covers the heading plus one row per label: 3 labels give A1:B4.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
               "<dimension ref=\"A1:B%1\"/>"
               "<cols><col min=\"1\" max=\"1\" width=\"40\" customWidth=\"1\"/>"
               "<col min=\"2\" max=\"2\" width=\"16\" customWidth=\"1\"/></cols>"
               "<sheetData>%2</sheetData></worksheet>")
        .arg(chart.labels.size() + 1)
        .arg(rows)
        .toUtf8();
}

QByteArray chartPart(const ReportChart &chart)
{
    // The last data row: with 3 labels it is 4, giving the ranges $A$2:$A$4 and $B$2:$B$4.
    const int last = int(chart.labels.size()) + 1;
    // The sheet name is quoted to build references such as 'Диаграмма'!$B$1.
    const QString sheet = QStringLiteral("'%1'!").arg(QString::fromUtf8(DataSheetName));
    QString labels, values;
    for (int i = 0; i < chart.labels.size(); ++i) {
        labels += QStringLiteral("<c:pt idx=\"%1\"><c:v>%2</c:v></c:pt>").arg(i).arg(escaped(chart.labels[i]));
        values += QStringLiteral("<c:pt idx=\"%1\"><c:v>%2</c:v></c:pt>").arg(i).arg(number(chart.values.value(i)));
    }
    // Horizontal bars use barDir "bar" and reverse the category axis (maxMin), so the first label
    // is drawn on top. The category axis then sits on the left and the value axis at the bottom.
    // Vertical bars use "col", keep minMax and swap the positions.
    const bool ranked = chart.bars == ReportChart::Bars::Horizontal;
    // The same tick markup fills both axes (%11 appears twice).
    const QString axis = QStringLiteral(
        "<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>");
    // The axis ids 500001 and 500002 tie the series to its category and value axes through
    // crossAx. The value axis uses "# ##0", which groups thousands with a space.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
               "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\""
               " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
               " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
               "<c:roundedCorners val=\"0\"/>"
               "<c:chart>"
               "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"1200\" b=\"1\"/></a:pPr>"
               "<a:r><a:rPr lang=\"ru-RU\" sz=\"1200\" b=\"1\"/><a:t>%1</a:t></a:r></a:p></c:rich></c:tx>"
               "<c:overlay val=\"0\"/></c:title>"
               "<c:autoTitleDeleted val=\"0\"/>"
               "<c:plotArea><c:layout/>"
               "<c:barChart><c:barDir val=\"%2\"/><c:grouping val=\"clustered\"/><c:varyColors val=\"0\"/>"
               "<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/>"
               "<c:tx><c:strRef><c:f>%3$B$1</c:f><c:strCache><c:ptCount val=\"1\"/>"
               "<c:pt idx=\"0\"><c:v>%4</c:v></c:pt></c:strCache></c:strRef></c:tx>"
               "<c:spPr><a:solidFill><a:srgbClr val=\"4A7EBB\"/></a:solidFill></c:spPr>"
               "<c:invertIfNegative val=\"0\"/>"
               "<c:cat><c:strRef><c:f>%3$A$2:$A$%5</c:f><c:strCache><c:ptCount val=\"%6\"/>%7</c:strCache>"
               "</c:strRef></c:cat>"
               "<c:val><c:numRef><c:f>%3$B$2:$B$%5</c:f><c:numCache><c:formatCode>General</c:formatCode>"
               "<c:ptCount val=\"%6\"/>%8</c:numCache></c:numRef></c:val>"
               "</c:ser>"
               "<c:gapWidth val=\"40\"/><c:axId val=\"500001\"/><c:axId val=\"500002\"/>"
               "</c:barChart>"
               "<c:catAx><c:axId val=\"500001\"/><c:scaling><c:orientation val=\"%9\"/></c:scaling>"
               "<c:delete val=\"0\"/><c:axPos val=\"%10\"/>%11<c:crossAx val=\"500002\"/>"
               "<c:crosses val=\"autoZero\"/><c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/>"
               "<c:noMultiLvlLbl val=\"0\"/></c:catAx>"
               "<c:valAx><c:axId val=\"500002\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
               "<c:delete val=\"0\"/><c:axPos val=\"%12\"/><c:majorGridlines/>"
               "<c:numFmt formatCode=\"# ##0\" sourceLinked=\"0\"/>%11<c:crossAx val=\"500001\"/>"
               "<c:crosses val=\"autoZero\"/><c:crossBetween val=\"between\"/></c:valAx>"
               "</c:plotArea>"
               "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/>"
               "</c:chart></c:chartSpace>")
        .arg(escaped(chart.title), ranked ? "bar" : "col", sheet, escaped(chart.valueTitle))
        .arg(last)
        .arg(chart.labels.size())
        .arg(labels, values, ranked ? "maxMin" : "minMax", ranked ? "l" : "b", axis, ranked ? "b" : "l")
        .toUtf8();
}

// The rightmost column: the larger of the dimension's last column and the highest "max" of any
// <col> entry, or 0 when the sheet has neither.
int lastColumn(pugi::xml_node worksheet)
{
    const auto range = CellRefs::parseRange(OoxmlXml::str(worksheet.child("dimension").attribute("ref").value()));
    int last = range ? range->lastColumn : 0;
    for (pugi::xml_node col : worksheet.child("cols").children("col"))
        last = std::max(last, col.attribute("max").as_int());
    return last;
}

// Where the chart goes on the report's sheet: its top left cell (counted
// from 0) and its size in points.
struct Anchor {
    int column = 0;
    int row = 0;
    double width = 0;
    double height = 0;
};

// The drawing that places the chart on the report's sheet.
QByteArray drawingPart(const Anchor &at, const QString &chartId)
{
    // One point is 12700 EMU, so a 430-point width becomes 5461000.
    const auto emu = [](double points) { return qint64(points * 12700); };
    // A one-cell anchor fixes the chart's top-left cell and gives an absolute size, so the chart's
    // size does not follow the widths of the columns it spans.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
               "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\""
               " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
               "<xdr:oneCellAnchor>"
               "<xdr:from><xdr:col>%1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>%2</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
               "<xdr:ext cx=\"%3\" cy=\"%4\"/>"
               "<xdr:graphicFrame macro=\"\">"
               "<xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Диаграмма 1\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>"
               "<xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm>"
               "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
               "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\""
               " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:id=\"%5\"/>"
               "</a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>")
        .arg(at.column)
        .arg(at.row)
        .arg(emu(at.width))
        .arg(emu(at.height))
        .arg(chartId)
        .toUtf8();
}

// The defined name of the first sheet named `name` ("_xlnm.Print_Area"), null when none.
pugi::xml_node sheetName(pugi::xml_node workbook, const char *name)
{
    // Only names scoped to the first sheet (localSheetId 0) are matched; the first such match is
    // returned.
    for (pugi::xml_node defined : workbook.child("definedNames").children("definedName"))
        if (std::string_view(defined.attribute("name").value()) == name && defined.attribute("localSheetId")
            && defined.attribute("localSheetId").as_int() == 0)
            return defined;
    return {};
}

// The range of a defined name: "'Отчет'!$B$1:$K$40" -> B1:K40.
std::optional<CellRefs::Range> definedRange(pugi::xml_node defined)
{
    const QString text = OoxmlXml::str(defined.text().get());
    // Keeps only the first area of a multi-area reference, the part before any comma.
    return CellRefs::parseRange(text.mid(text.lastIndexOf('!') + 1).remove('$').section(',', 0, 0));
}

// Puts a manual page break after `row` where the worksheet schema wants it.
void breakPageAfter(pugi::xml_node worksheet, int row)
{
    // With no <rowBreaks> yet, it goes after the nearest preceding element the worksheet schema
    // allows. The list runs from latest to earliest, so the first one found is that nearest
    // element.
    pugi::xml_node breaks = worksheet.child("rowBreaks");
    if (!breaks) {
        pugi::xml_node after;
        for (const char *earlier : {"headerFooter", "pageSetup", "pageMargins", "printOptions", "hyperlinks",
                                    "dataValidations", "conditionalFormatting", "phoneticPr", "mergeCells", "sheetData"})
            if ((after = worksheet.child(earlier)))
                break;
        breaks = worksheet.insert_child_after("rowBreaks", after);
    }
    pugi::xml_node brk = breaks.append_child("brk");
    // The break follows row `id`. max 16383 is the last 0-based column, so the break spans every
    // column, and man marks it manual.
    brk.append_attribute("id") = row;
    brk.append_attribute("max") = 16383;
    brk.append_attribute("man") = 1;
    // The count takes in breaks already present; the attributes are removed first so appending
    // them does not duplicate them.
    int count = 0;
    for ([[maybe_unused]] pugi::xml_node b : breaks.children("brk"))
        ++count;
    breaks.remove_attribute("count");
    breaks.remove_attribute("manualBreakCount");
    breaks.append_attribute("count") = count;
    breaks.append_attribute("manualBreakCount") = count;
}

// The height a chart needs, in points: ranked names a line each under the
// title and the scale, a time line a third of a page.
double chartHeight(const ReportChart &chart)
{
    // Vertical bars always get 230 points. Horizontal bars get 70 plus 20 per label, capped at
    // 230: 5 labels give 170, and 8 or more give 230.
    if (chart.bars == ReportChart::Bars::Vertical)
        return 230;
    return std::min(230.0, 70 + 20.0 * double(chart.labels.size()));
}

// Places the chart under the report's table, across its printed columns (at
// least a half page wide), and makes it print: the print area grows over it,
// and when what is left of the table's last page cannot hold it, it starts a
// page of its own.
Anchor placeUnderTable(pugi::xml_node workbook, pugi::xml_node worksheet, double wantedHeight)
{
    namespace G = XlsxSheetGeometry;
    const pugi::xml_node printArea = sheetName(workbook, "_xlnm.Print_Area");
    const auto area = printArea ? definedRange(printArea) : std::nullopt;
    const auto used = CellRefs::parseRange(OoxmlXml::str(worksheet.child("dimension").attribute("ref").value()));
    // The table's last row comes from the sheet's dimension, or row 1 when that is missing.
    const int tableEnd = used ? used->lastRow : 1;
    int first = area ? area->firstColumn : 1;
    // Without a print area, columns run from A to the last used column, and at least to A.
    int last = area ? area->lastColumn : std::max(lastColumn(worksheet), 1);

    const G::Page page = G::printablePage(worksheet);
    double areaWidth = 0;
    for (int c = first; c <= last; ++c)
        areaWidth += G::columnPoints(worksheet, c);
    // The chart is at least as wide as the printed columns and at least min(page width, 430)
    // points. With 300 points of columns on a 540-point page it gets 430, and `last` is then
    // pushed right until the columns cover that.
    const double width = std::max(areaWidth, std::min(page.width, 430.0));
    while (areaWidth < width && last < 16384)
        areaWidth += G::columnPoints(worksheet, ++last);
    // Fitting to the page width shrinks wide sheets: 810 points of columns on a 540-point page
    // give a scale of 2/3. At that scale one page holds 1.5 times its height in sheet points.
    const double scale = std::min(1.0, page.width / areaWidth);   // the sheets print fitted to the page width
    // The chart is kept short enough to fit on one page, with 60 points to spare.
    const double height = std::min(wantedHeight, page.height / scale - 60);

    // Where the table ends on its last page: its rows laid out down the
    // pages, the rows repeated on top of every page counted on each.
    const double pageRoom = page.height / scale;
    std::optional<CellRefs::Range> titles;
    if (const pugi::xml_node t = sheetName(workbook, "_xlnm.Print_Titles")) {
        const QString text = OoxmlXml::str(t.text().get()).remove('$');
        const QString rows = text.mid(text.lastIndexOf('!') + 1);
        // Print titles such as "$1:$3" become rows 1 to 3; only the rows matter here, so the
        // columns are set to 1.
        titles = CellRefs::Range{1, rows.section(':', 0, 0).toInt(), 1, rows.section(':', 1, 1).toInt()};
    }
    QHash<int, double> heights;
    // Rows missing from sheetData take the sheet's default height through rowHeight.
    for (pugi::xml_node row : worksheet.child("sheetData").children("row"))
        heights.insert(row.attribute("r").as_int(), G::rowPoints(worksheet, row));
    const auto rowHeight = [&](int r) { return heights.value(r, G::defaultRowPoints(worksheet)); };
    double titleHeight = 0;
    if (titles)
        for (int r = titles->firstRow; r <= titles->lastRow; ++r)
            titleHeight += rowHeight(r);
    double onPage = 0;
    // Lays the rows onto pages. When a row does not fit on a page that already has rows, a new
    // page begins, holding the repeated title rows if this row comes after them. onPage ends as
    // the height used on the last page.
    for (int r = 1; r <= tableEnd; ++r) {
        const double h = rowHeight(r);
        if (onPage + h > pageRoom && onPage > 0)
            onPage = titles && r > titles->lastRow ? titleHeight : 0;
        onPage += h;
    }
    const double blank = G::defaultRowPoints(worksheet);
    // The chart needs one blank row plus its own height on the last page; otherwise a break after
    // the table makes it start a new page.
    if (onPage + blank + height > pageRoom)
        breakPageAfter(worksheet, tableEnd);

    // A table ending at row 20 puts the chart at row 22, which is anchor row 21 when counted from
    // 0.
    const int chartRow = tableEnd + 2;   // under one blank row
    // The rows the chart covers, plus one. With height 170 and 15-point rows this is ceil(11.33) +
    // 1 = 13, used to extend the print area.
    const int chartRows = int(std::ceil(height / G::defaultRowPoints(worksheet))) + 1;
    if (printArea) {
        const QString text = OoxmlXml::str(printArea.text().get());
        const QString sheet = text.left(text.lastIndexOf('!') + 1);
        // The print area is rewritten from row 1, keeping its sheet prefix and using the possibly
        // widened columns. It now ends at the later of its old last row and the chart's end. For
        // example, a chart from row 22 over 13 rows reaches 35, so an old end of 40 is kept.
        const QString grown = QStringLiteral("%1$%2$1:$%3$%4")
                                  .arg(sheet, CellRefs::columnName(first), CellRefs::columnName(last))
                                  .arg(std::max(area->lastRow, chartRow + chartRows));
        printArea.text().set(grown.toUtf8().constData());
    }
    // Converts to the 0-based column and row the drawing anchor uses.
    return {first - 1, chartRow - 1, width, height};
}

// Puts <drawing r:id=.../> where the worksheet schema wants it: before the
// elements that must follow it, else at the end.
void placeDrawing(pugi::xml_node worksheet, const QString &id)
{
    // The list runs from the earliest element the schema allows after <drawing>, so the first one
    // found is where <drawing> must go before.
    pugi::xml_node before;
    for (const char *later : {"legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
                              "webPublishItems", "tableParts", "extLst"})
        if ((before = worksheet.child(later)))
            break;
    pugi::xml_node drawing = before ? worksheet.insert_child_before("drawing", before) : worksheet.append_child("drawing");
    drawing.append_attribute("r:id") = id.toUtf8().constData();
    if (!worksheet.attribute("xmlns:r"))
        worksheet.append_attribute("xmlns:r") = RelationshipsNs;
}

} // namespace

// An empty chart leaves the package untouched.
void addChartToWorkbook(OoxmlPackage &workbook, const ReportChart &chart)
{
    if (chart.isEmpty())
        return;
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    pugi::xml_document book;
    OoxmlXml::parsePart(book, workbook, workbookPart);
    pugi::xml_node sheets = book.child("workbook").child("sheets");
    // The first <sheet> entry's r:id is resolved through the workbook's relationships to its part;
    // the chart is drawn on that sheet.
    const QString firstSheet =
        OoxmlXml::targetById(workbook, workbookPart, OoxmlXml::str(sheets.first_child().attribute("r:id").value()));

    // The figures, on a hidden sheet of their own after the report.
    const QString dataPart = freePart(workbook, QStringLiteral("xl/worksheets/sheet"));
    workbook.setPart(dataPart, dataSheet(chart));
    declareContent(workbook, dataPart, "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    // Relationship targets are relative to the xl/ folder that holds workbook.xml.
    const QString dataId = relate(workbook, workbookPart, "officeDocument/2006/relationships/worksheet",
                                  QStringLiteral("worksheets/") + fileOf(dataPart));
    // The new sheetId is one past the largest in use, so it never repeats an existing one.
    int sheetId = 0;
    for (pugi::xml_node sheet : sheets.children("sheet"))
        sheetId = std::max(sheetId, sheet.attribute("sheetId").as_int());
    pugi::xml_node added = sheets.append_child("sheet");
    added.append_attribute("name") = DataSheetName;
    added.append_attribute("sheetId") = sheetId + 1;
    added.append_attribute("state") = "hidden";   // the chart shows the figures; the sheet itself never prints
    added.append_attribute("r:id") = dataId.toUtf8().constData();

    // The chart, and the drawing that shows it on the report's sheet.
    const QString chartName = freePart(workbook, QStringLiteral("xl/charts/chart"));
    workbook.setPart(chartName, chartPart(chart));
    declareContent(workbook, chartName, "application/vnd.openxmlformats-officedocument.drawingml.chart+xml");
    const QString drawingName = freePart(workbook, QStringLiteral("xl/drawings/drawing"));
    // The drawing's relationship to the chart is written before the drawing part itself; relate
    // only needs the part's name.
    const QString chartId = relate(workbook, drawingName, "officeDocument/2006/relationships/chart",
                                   QStringLiteral("../charts/") + fileOf(chartName));
    pugi::xml_document sheet;
    OoxmlXml::parsePart(sheet, workbook, firstSheet);
    pugi::xml_node worksheet = sheet.child("worksheet");
    // placeUnderTable may change both `book` (the print area) and `worksheet` (the row breaks), so
    // both are serialized only after this call.
    workbook.setPart(drawingName, drawingPart(placeUnderTable(book.child("workbook"), worksheet, chartHeight(chart)), chartId));
    workbook.setPart(workbookPart, OoxmlXml::serialize(book));
    declareContent(workbook, drawingName, "application/vnd.openxmlformats-officedocument.drawing+xml");
    // Links the first sheet to the new drawing; placeDrawing then refers to this id from inside
    // the sheet.
    const QString drawingId = relate(workbook, firstSheet, "officeDocument/2006/relationships/drawing",
                                     QStringLiteral("../drawings/") + fileOf(drawingName));
    placeDrawing(worksheet, drawingId);
    workbook.setPart(firstSheet, OoxmlXml::serialize(sheet));
}

QString ChartDocumentSink::show(const OoxmlPackage &document, const QString &fileName)
{
    // The chart goes into a copy, so the caller's document is unchanged and every call to show
    // adds exactly one chart.
    OoxmlPackage charted = document;
    addChartToWorkbook(charted, m_chart);
    return m_target.show(charted, fileName);
}
