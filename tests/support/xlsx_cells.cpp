/*
 * The constructor parses the workbook and the first worksheet, plus the styles and shared strings
 * when present. It fills m_cells by cell reference and records the highest row that holds a cell.
 * The accessors read that map or the kept XML documents. Style questions go through cellFormat,
 * which picks the style-th xf of cellXfs, then look in numFmts or fonts.
 */
#include "support/xlsx_cells.h"

#include "core/reports/ooxml_xml.h"

#include <vector>

namespace {

// The text of a string item: a plain <t>, or the runs of rich text joined.
QString stringItem(pugi::xml_node item)
{
    QString text;
    // ".//t" finds <t> nodes at any depth, so the runs of rich text join in document order.
    for (pugi::xpath_node t : item.select_nodes(".//t"))
        text += QString::fromUtf8(t.node().text().get());
    return text;
}

} // namespace

XlsxCells::XlsxCells(const QString &path) : package(OoxmlPackage::load(path))
{
    OoxmlXml::parsePart(workbook, package, QStringLiteral("xl/workbook.xml"));
    OoxmlXml::parsePart(sheet, package, QStringLiteral("xl/worksheets/sheet1.xml"));
    // With no styles part, cellFormat returns a null node. Then numberFormat gives "", and bold
    // and wraps give false.
    if (package.contains(QStringLiteral("xl/styles.xml")))
        OoxmlXml::parsePart(styles, package, QStringLiteral("xl/styles.xml"));
    // Kept in file order, so a cell's <v> index picks its string: index 3 is the fourth <si>.
    std::vector<QString> shared;
    if (package.contains(QStringLiteral("xl/sharedStrings.xml"))) {
        pugi::xml_document sst;
        OoxmlXml::parsePart(sst, package, QStringLiteral("xl/sharedStrings.xml"));
        for (pugi::xml_node si : sst.child("sst").children("si"))
            shared.push_back(stringItem(si));
    }
    for (pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
        for (pugi::xml_node c : row.children("c")) {
            // Raised only when a row holds a <c>, so an empty <row> never counts.
            m_lastRow = std::max(m_lastRow, row.attribute("r").as_int());
            Cell cell;
            cell.type = QString::fromUtf8(c.attribute("t").value());
            cell.style = c.attribute("s").as_int();
            cell.formula = QString::fromUtf8(c.child("f").text().get());
            if (cell.type == QLatin1String("s"))
                cell.text = shared.at(c.child("v").text().as_uint());
            else if (cell.type == QLatin1String("inlineStr"))
                cell.text = stringItem(c.child("is"));
            else
                cell.text = QString::fromUtf8(c.child("v").text().get());
            // A cell with a <v> but no t attribute is marked "n"; one with neither keeps an empty
            // type.
            if (cell.type.isEmpty() && c.child("v"))
                cell.type = QStringLiteral("n");
            // A repeated reference replaces the earlier cell.
            m_cells.insert(QString::fromUtf8(c.attribute("r").value()), cell);
        }
    }
}

const XlsxCells::Cell *XlsxCells::cell(const QString &ref) const
{
    const auto found = m_cells.constFind(ref);
    // Points into m_cells, which nothing changes after construction.
    return found == m_cells.cend() ? nullptr : &*found;
}

QString XlsxCells::text(const QString &ref) const
{
    const Cell *c = cell(ref);
    return c ? c->text : QString();
}

QStringList XlsxCells::bands() const
{
    QStringList names;
    // A missing cell in column A gives "", so gaps keep their place in the list.
    for (int row = 1; row <= m_lastRow; ++row)
        names << text(QStringLiteral("A%1").arg(row));
    return names;
}

QStringList XlsxCells::merges() const
{
    QStringList out;
    for (pugi::xml_node m : sheet.child("worksheet").child("mergeCells").children("mergeCell"))
        out << QString::fromUtf8(m.attribute("ref").value());
    return out;
}

QString XlsxCells::definedName(const QString &name) const
{
    // The first definedName with that name wins; "" when there is none.
    for (pugi::xml_node n : workbook.child("workbook").child("definedNames").children("definedName"))
        if (QString::fromUtf8(n.attribute("name").value()) == name)
            return QString::fromUtf8(n.text().get());
    return {};
}

pugi::xml_node XlsxCells::cellFormat(int style) const
{
    int index = 0;
    // Counted from 0, so style 2 is the third xf.
    for (pugi::xml_node xf : styles.child("styleSheet").child("cellXfs").children("xf"))
        if (index++ == style)
            return xf;
    return {};
}

QString XlsxCells::numberFormat(int style) const
{
    const pugi::xml_node xf = cellFormat(style);
    if (!xf)
        return {};
    // A code listed in numFmts wins. An id not listed there, say 3, comes back as "3".
    const int id = xf.attribute("numFmtId").as_int();
    for (pugi::xml_node f : styles.child("styleSheet").child("numFmts").children("numFmt"))
        if (f.attribute("numFmtId").as_int() == id)
            return QString::fromUtf8(f.attribute("formatCode").value());
    return QString::number(id);
}

bool XlsxCells::bold(const QString &ref) const
{
    const Cell *c = cell(ref);
    // A missing cell is read with style 0.
    const pugi::xml_node xf = cellFormat(c ? c->style : 0);
    int index = 0;
    for (pugi::xml_node font : styles.child("styleSheet").child("fonts").children("font"))
        if (index++ == xf.attribute("fontId").as_int()) {
            const pugi::xml_node b = font.child("b");
            // A <b/> with no val counts as bold through the default of true, while val="0" does
            // not.
            return b && b.attribute("val").as_bool(true);
        }
    return false;
}

bool XlsxCells::wraps(const QString &ref) const
{
    const Cell *c = cell(ref);
    // Null pugixml nodes chain safely, so a missing alignment gives false.
    return cellFormat(c ? c->style : 0).child("alignment").attribute("wrapText").as_bool();
}

double XlsxCells::rowHeight(int row) const
{
    for (pugi::xml_node r : sheet.child("worksheet").child("sheetData").children("row"))
        if (r.attribute("r").as_int() == row)
            return r.attribute("ht").as_double();
    return 0;
}
