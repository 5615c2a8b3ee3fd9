#pragma once

#include "core/reports/cell_refs.h"

#include <QString>

#include <functional>
#include <vector>

#include <pugixml.hpp>

class XlsxStyles;

// Long text in a cell that wraps needs a taller row: without one the office
// suite keeps the template's single line and the words run under the next
// row. This sets the height of each row whose wrapped cells need more lines
// than its height holds, estimated from the text and the column widths;
// a row never becomes lower. Cells merged over several rows keep their rows.
void fitWrappedRows(pugi::xml_node worksheet, const std::vector<pugi::xml_node> &rows, const XlsxStyles &styles,
                    const std::vector<CellRefs::Range> &merges, const std::function<QString(pugi::xml_node cell)> &text);

// The lines a text takes in a column `chars` characters wide (of the
// default font's digits), words kept whole where they fit.
int wrappedLines(const QString &text, double chars);
