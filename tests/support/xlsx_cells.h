#pragma once

#include "core/reports/ooxml_package.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

// A written workbook read back for checking: the cells of its first sheet by
// reference ("B5"), their styles, the merged ranges and defined names.
class XlsxCells
{
public:
    struct Cell {
        QString type;      // "s", "inlineStr", "n" (a number) ...
        QString text;      // the string (all its runs), or the <v> of a number
        QString formula;
        int style = 0;
    };

    explicit XlsxCells(const QString &path);

    OoxmlPackage package;
    pugi::xml_document sheet;
    pugi::xml_document workbook;
    pugi::xml_document styles;

    const Cell *cell(const QString &ref) const;
    QString text(const QString &ref) const;         // "" for a missing cell
    // Column A of rows 1..lastRow, "" for gaps: the band each output row was copied from.
    QStringList bands() const;
    int lastRow() const { return m_lastRow; }       // the last row that holds a cell
    QStringList merges() const;
    QString definedName(const QString &name) const;
    QString numberFormat(int style) const;           // the format code, or the built-in id as text
    bool bold(const QString &ref) const;             // the font of the cell's style is bold
    bool wraps(const QString &ref) const;            // the cell's style wraps its text
    double rowHeight(int row) const;                 // the row's own height in points, 0 when it has none

private:
    pugi::xml_node cellFormat(int style) const;

    QHash<QString, Cell> m_cells;
    int m_lastRow = 0;
};
