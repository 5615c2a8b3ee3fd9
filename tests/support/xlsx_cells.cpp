#include "support/xlsx_cells.h"

#include "core/reports/ooxml_package.h"

#include <QRegularExpression>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

QStringList XlsxCells::bands() const
{
    QStringList bands;
    for (int row = 1; row <= rows; ++row)
        bands << at(QStringLiteral("A%1").arg(row));
    return bands;
}

XlsxCells XlsxCells::read(const QString &path)
{
    XlsxCells sheet;
    QXmlStreamReader xml(OoxmlPackage::load(path).part(QStringLiteral("xl/worksheets/sheet1.xml")));
    static const QRegularExpression rowOfRef(QStringLiteral("\\d+$"));
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"c") {
            ref = xml.attributes().value(QStringLiteral("r")).toString();
            sheet.rows = std::max(sheet.rows, rowOfRef.match(ref).captured().toInt());
        } else if ((xml.name() == u"t" || xml.name() == u"v") && !ref.isEmpty()) {
            sheet.cells[ref] += xml.readElementText();
        }
    }
    return sheet;
}
