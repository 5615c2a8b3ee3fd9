#include "reports/xlsx_chart.h"

#include "core/reports/cell_refs.h"
#include "core/reports/ooxml_package.h"
#include "core/reports/ooxml_xml.h"

#include <pugixml.hpp>

namespace {

const char *const RelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const DataSheetName = "Диаграмма";

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString number(double value)
{
    return QString::number(value, 'g', 15);
}

// A part name not yet in the package: base1.xml, base2.xml ...
QString freePart(const OoxmlPackage &package, const QString &base)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("%1%2.xml").arg(base).arg(n);
        if (!package.contains(name))
            return name;
    }
}

// The last part of a path: "xl/worksheets/sheet2.xml" -> "sheet2.xml".
QString fileOf(const QString &part)
{
    return part.mid(part.lastIndexOf('/') + 1);
}

// Adds a relationship from `source` to `target` (relative to the source's
// folder) and returns its id.
QString relate(OoxmlPackage &package, const QString &source, const QString &type, const QString &target)
{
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
    for (int n = 1; id.isEmpty(); ++n) {
        const QString candidate = QStringLiteral("rIdChart%1").arg(n);
        if (!root.find_child_by_attribute("Relationship", "Id", candidate.toUtf8().constData()))
            id = candidate;
    }
    pugi::xml_node rel = root.append_child("Relationship");
    rel.append_attribute("Id") = id.toUtf8().constData();
    rel.append_attribute("Type") = (QStringLiteral("http://schemas.openxmlformats.org/") + type).toUtf8().constData();
    rel.append_attribute("Target") = target.toUtf8().constData();
    package.setPart(relsPart, OoxmlXml::serialize(rels));
    return id;
}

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
    auto text = [](const QString &ref, const QString &value) {
        return QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%2</t></is></c>")
            .arg(ref, escaped(value));
    };
    QString rows = QStringLiteral("<row r=\"1\">%1%2</row>").arg(text("A1", chart.title), text("B1", chart.valueTitle));
    for (int i = 0; i < chart.labels.size(); ++i) {
        const int row = i + 2;
        rows += QStringLiteral("<row r=\"%1\">%2<c r=\"B%1\"><v>%3</v></c></row>")
                    .arg(row)
                    .arg(text(QStringLiteral("A%1").arg(row), chart.labels[i]), number(chart.values.value(i)));
    }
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
    const int last = int(chart.labels.size()) + 1;
    const QString sheet = QStringLiteral("'%1'!").arg(QString::fromUtf8(DataSheetName));
    QString labels, values;
    for (int i = 0; i < chart.labels.size(); ++i) {
        labels += QStringLiteral("<c:pt idx=\"%1\"><c:v>%2</c:v></c:pt>").arg(i).arg(escaped(chart.labels[i]));
        values += QStringLiteral("<c:pt idx=\"%1\"><c:v>%2</c:v></c:pt>").arg(i).arg(number(chart.values.value(i)));
    }
    const bool ranked = chart.bars == ReportChart::Bars::Horizontal;
    const QString axis = QStringLiteral(
        "<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/>");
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

// The drawing that places the chart on the first sheet, from `column` (counted
// from 0) in its second row, about the size of a half page.
QByteArray drawingPart(int column, const QString &chartId)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
               "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\""
               " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
               "<xdr:twoCellAnchor editAs=\"oneCell\">"
               "<xdr:from><xdr:col>%1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
               "<xdr:to><xdr:col>%2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>24</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
               "<xdr:graphicFrame macro=\"\">"
               "<xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Диаграмма 1\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>"
               "<xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm>"
               "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
               "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\""
               " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:id=\"%3\"/>"
               "</a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>")
        .arg(column)
        .arg(column + 10)
        .arg(chartId)
        .toUtf8();
}

// Puts <drawing r:id=.../> where the worksheet schema wants it: before the
// elements that must follow it, else at the end.
void placeDrawing(pugi::xml_node worksheet, const QString &id)
{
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

int lastColumn(pugi::xml_node worksheet)
{
    const auto range = CellRefs::parseRange(OoxmlXml::str(worksheet.child("dimension").attribute("ref").value()));
    int last = range ? range->lastColumn : 0;
    for (pugi::xml_node col : worksheet.child("cols").children("col"))
        last = std::max(last, col.attribute("max").as_int());
    return last;
}

} // namespace

void addChartToWorkbook(OoxmlPackage &workbook, const ReportChart &chart)
{
    if (chart.isEmpty())
        return;
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    pugi::xml_document book;
    OoxmlXml::parsePart(book, workbook, workbookPart);
    pugi::xml_node sheets = book.child("workbook").child("sheets");
    const QString firstSheet =
        OoxmlXml::targetById(workbook, workbookPart, OoxmlXml::str(sheets.first_child().attribute("r:id").value()));

    // The figures, on a sheet of their own after the report.
    const QString dataPart = freePart(workbook, QStringLiteral("xl/worksheets/sheet"));
    workbook.setPart(dataPart, dataSheet(chart));
    declareContent(workbook, dataPart, "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
    const QString dataId = relate(workbook, workbookPart, "officeDocument/2006/relationships/worksheet",
                                  QStringLiteral("worksheets/") + fileOf(dataPart));
    int sheetId = 0;
    for (pugi::xml_node sheet : sheets.children("sheet"))
        sheetId = std::max(sheetId, sheet.attribute("sheetId").as_int());
    pugi::xml_node added = sheets.append_child("sheet");
    added.append_attribute("name") = DataSheetName;
    added.append_attribute("sheetId") = sheetId + 1;
    added.append_attribute("r:id") = dataId.toUtf8().constData();
    workbook.setPart(workbookPart, OoxmlXml::serialize(book));

    // The chart, and the drawing that shows it on the report's sheet.
    const QString chartName = freePart(workbook, QStringLiteral("xl/charts/chart"));
    workbook.setPart(chartName, chartPart(chart));
    declareContent(workbook, chartName, "application/vnd.openxmlformats-officedocument.drawingml.chart+xml");
    const QString drawingName = freePart(workbook, QStringLiteral("xl/drawings/drawing"));
    const QString chartId = relate(workbook, drawingName, "officeDocument/2006/relationships/chart",
                                   QStringLiteral("../charts/") + fileOf(chartName));
    pugi::xml_document sheet;
    OoxmlXml::parsePart(sheet, workbook, firstSheet);
    pugi::xml_node worksheet = sheet.child("worksheet");
    workbook.setPart(drawingName, drawingPart(lastColumn(worksheet) + 1, chartId));
    declareContent(workbook, drawingName, "application/vnd.openxmlformats-officedocument.drawing+xml");
    const QString drawingId = relate(workbook, firstSheet, "officeDocument/2006/relationships/drawing",
                                     QStringLiteral("../drawings/") + fileOf(drawingName));
    placeDrawing(worksheet, drawingId);
    workbook.setPart(firstSheet, OoxmlXml::serialize(sheet));
}

QString ChartDocumentSink::show(const OoxmlPackage &document, const QString &fileName)
{
    OoxmlPackage charted = document;
    addChartToWorkbook(charted, m_chart);
    return m_target.show(charted, fileName);
}
