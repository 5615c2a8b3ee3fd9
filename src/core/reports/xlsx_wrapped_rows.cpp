/*
 * Estimates how many lines wrapped cell text needs and raises row heights to fit. wrappedLines
 * lays words out greedily with per-letter widths counted in digits of the default font;
 * fitWrappedRows takes, for each row, the most lines any wrapping cell needs, using the summed
 * width when the cell lies in a one-row merge, and turns lines into a height.
 */
#include "core/reports/xlsx_wrapped_rows.h"

#include "core/reports/xlsx_sheet_geometry.h"
#include "core/reports/xlsx_styles.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// How wide a letter is against a digit of the default font: capitals and
// the broad Cyrillic letters are wider, spaces and stops narrower. Erring
// wide costs a little white space; erring narrow hides words.
double letterWidth(QChar c)
{
    static const QString broad = QStringLiteral("шщжмюыфШЩЖМЮЫФmwMW");
    if (c.isSpace() || QStringLiteral(".,:;'!|il").contains(c))
        return 0.5;
    if (broad.contains(c))
        return 1.5;
    if (c.isUpper())
        return 1.3;
    return 1.05;
}

double textWidth(QStringView text)
{
    double width = 0;
    for (QChar c : text)
        width += letterWidth(c);
    return width;
}

} // namespace

int wrappedLines(const QString &text, double chars)
{
    // With 10.7 characters the room is 10: "abc defgh" needs 3.15 + 0.5 + 5.25 = 8.9 and stays on
    // one line.
    const double room = std::max(1.0, chars - 0.7);   // the cell's own margins
    int lines = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        // Every paragraph starts a line, so empty text or an empty paragraph still counts as one.
        ++lines;
        double used = 0;
        for (const QString &word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const double width = textWidth(word);
            const double needed = used == 0 ? width : used + letterWidth(' ') + width;
            if (needed <= room) {
                used = needed;
                continue;
            }
            if (used > 0)
                ++lines;
            // A word longer than the line breaks inside itself.
            const int extra = int(std::ceil(width / room)) - 1;
            lines += extra;
            used = width - extra * room;
        }
    }
    return lines;
}

void fitWrappedRows(pugi::xml_node worksheet, const std::vector<pugi::xml_node> &rows, const XlsxStyles &styles,
                    const std::vector<CellRefs::Range> &merges, const std::function<QString(pugi::xml_node cell)> &text)
{
    namespace G = XlsxSheetGeometry;
    // Lines are at least 12.75 points tall even when the sheet's default row is lower.
    const double lineHeight = std::max(12.75, G::defaultRowPoints(worksheet));
    for (pugi::xml_node row : rows) {
        const int r = row.attribute("r").as_int();
        int lines = 1;
        for (pugi::xml_node cell : row.children("c")) {
            if (!styles.wrapsText(cell.attribute("s").as_int()))
                continue;
            const auto at = CellRefs::parseCell(QString::fromUtf8(cell.attribute("r").value()));
            if (!at)
                continue;
            double chars = G::columnChars(worksheet, at->column);
            bool tallMerge = false;
            for (const CellRefs::Range &merge : merges) {
                if (merge.firstRow > r || merge.lastRow < r || merge.firstColumn > at->column || merge.lastColumn < at->column)
                    continue;
                // When several merges hold the cell, the last one decides both the width and
                // whether the cell is skipped.
                tallMerge = merge.firstRow != merge.lastRow;
                chars = 0;
                for (int c = merge.firstColumn; c <= merge.lastColumn; ++c)
                    chars += G::columnChars(worksheet, c);
            }
            if (tallMerge)
                continue;
            const QString value = text(cell);
            if (!value.isEmpty())
                lines = std::max(lines, wrappedLines(value, chars));
        }
        // Three lines of 15 points give ceil((45 + 1.5) * 4) / 4 = 46.5; the row only grows, and
        // only when it needs more than one line.
        const double wanted = std::ceil((lines * lineHeight + 1.5) * 4) / 4;   // a quarter point, as the suite writes it
        if (lines > 1 && wanted > G::rowPoints(worksheet, row)) {
            // Both attributes are removed first so that appending them never leaves duplicates.
            row.remove_attribute("ht");
            row.remove_attribute("customHeight");
            row.append_attribute("ht") = wanted;
            row.append_attribute("customHeight") = 1;
        }
    }
}
