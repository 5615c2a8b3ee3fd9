#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

// A1-style references of a worksheet: column letters, cells, ranges, and the
// rows named inside formulas.
namespace CellRefs {

int columnIndex(QStringView letters);    // "A" -> 1, "AB" -> 28; 0 when not letters
QString columnName(int column);          // 1 -> "A"

struct Cell {
    int column = 0;
    int row = 0;
};
// "B5" or "$B$5" -> {2, 5}; nullopt for anything else.
std::optional<Cell> parseCell(QStringView text);
QString cellName(int column, int row);

struct Range {
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = 0;
    int lastRow = 0;
};
// "A1:C3" or a single cell "B2"; nullopt for anything else.
std::optional<Range> parseRange(QStringView text);
QString rangeName(const Range &range);
// A space-separated list of ranges, as conditional formats and validations hold them.
std::vector<Range> parseRangeList(QStringView text);
QString rangeListName(const std::vector<Range> &ranges);

// The row of one reference inside a formula. `marked` says the number carries
// the template mark (see markedRow). Returns the replacement text of the row,
// or nullopt when the row no longer exists and the reference becomes #REF!.
using RowRewrite = std::function<std::optional<QString>(int row, bool absolute, bool marked)>;

// A row number that still names a row of the template, written while a
// report is being built and resolved before the sheet is saved.
QString markedRow(int row);

// Rewrites every row of the references to the sheet `sheetName` in a formula:
// references without a sheet name count as this sheet's unless needSheetName
// (the formulas of defined names always name their sheet). Text in quotes and
// references to other sheets stay as they are. Relative columns move by
// columnShift (a formula shared along a row).
QString rewriteRows(const QString &formula, const QString &sheetName, bool needSheetName, const RowRewrite &rewrite,
                    int columnShift = 0);

} // namespace CellRefs
