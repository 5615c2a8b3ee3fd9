/*
 * Converts between A1-style text and column and row numbers, and rewrites the row numbers of
 * references inside formulas. rewriteRows cuts a formula at its double-quoted literals and hands
 * each stretch between them to rewriteStretch, which finds references with one regular expression
 * and asks the caller's RowRewrite for the new text of each row it owns. Row numbers written by
 * markedRow carry rowMark, which the pattern accepts before any row and reports to the rewrite as
 * marked.
 */
#include "core/reports/cell_refs.h"

#include <QRegularExpression>
#include <QStringList>

namespace CellRefs {

namespace {

// A private-use character put before a row number by markedRow; the pattern reads it as part of
// the reference, not as text.
constexpr QChar rowMark(0xE000);

// An optional sheet name, then a cell ("$B$5") or a range of whole rows ("$4:$6").
const QRegularExpression &referencePattern()
{
    // Group 1 is the sheet prefix with its "!"; for a cell, 2 to 6 are the column "$", the
    // letters, the row "$", the mark and the row; for a row range, 7 to 9 and 10 to 12 are "$",
    // mark and row of each end. The lookahead keeps "LOG10(" from reading as cell LOG10, and
    // Unicode properties let \w take Cyrillic sheet names.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w.$\x{E000}])((?:'(?:[^']|'')+'|[\w.]+)!)?)"
                       R"((?:(\$?)([A-Za-z]{1,3})(\$?)(\x{E000}?)(\d+)|(\$?)(\x{E000}?)(\d+):(\$?)(\x{E000}?)(\d+)))"
                       R"((?![\w(.!]))"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QString unquoteSheet(QString prefix)
{
    prefix.chop(1);   // the "!"
    if (prefix.startsWith(QLatin1Char('\'')) && prefix.endsWith(QLatin1Char('\'')) && prefix.size() >= 2)
        prefix = prefix.mid(1, prefix.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return prefix;
}

// Rewrites the references of a stretch of formula outside quoted text.
QString rewriteStretch(const QString &text, const QString &sheetName, bool needSheetName, const RowRewrite &rewrite,
                       int columnShift)
{
    QString out;
    qsizetype copied = 0;
    // Starts at -2 so that before the first match lastEnd + 1 never equals a match start.
    qsizetype lastEnd = -2;
    QString lastPrefix;
    QRegularExpressionMatchIterator it = referencePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString prefix = m.captured(1);
        QString sheet = prefix.isEmpty() ? QString() : unquoteSheet(prefix);
        // "Лист1!A1:B2": the second end belongs to the sheet of the first.
        if (prefix.isEmpty() && m.capturedStart() == lastEnd + 1 && lastEnd >= 0 && text.at(lastEnd) == QLatin1Char(':'))
            sheet = lastPrefix;
        lastEnd = m.capturedEnd();
        lastPrefix = sheet;
        // A reference without a sheet counts as this sheet's only when needSheetName is false; a
        // named sheet is compared without case.
        const bool ours = sheet.isEmpty() ? !needSheetName : sheet.compare(sheetName, Qt::CaseInsensitive) == 0;
        // copied does not move, so a skipped reference is taken over unchanged with the next
        // stretch of text.
        if (!ours)
            continue;

        QString replacement;
        // The mark itself is not written back; the row becomes whatever text the rewrite returns.
        if (!m.captured(6).isEmpty()) {
            const std::optional<QString> row =
                rewrite(m.captured(6).toInt(), !m.captured(4).isEmpty(), !m.captured(5).isEmpty());
            const bool absoluteColumn = !m.captured(2).isEmpty();
            // A relative column moves by columnShift: "B5" with a shift of 2 gives column 4, "D".
            // A column that falls below 1 makes the reference #REF!.
            const int column = columnIndex(m.captured(3)) + (absoluteColumn ? 0 : columnShift);
            replacement = row && column >= 1
                              ? m.captured(2) + (absoluteColumn ? m.captured(3) : columnName(column)) + m.captured(4) + *row
                              : QStringLiteral("#REF!");
        } else {
            // A range of whole rows has no column to shift; if either end is gone the whole range
            // becomes #REF!.
            const std::optional<QString> first =
                rewrite(m.captured(9).toInt(), !m.captured(7).isEmpty(), !m.captured(8).isEmpty());
            const std::optional<QString> last =
                rewrite(m.captured(12).toInt(), !m.captured(10).isEmpty(), !m.captured(11).isEmpty());
            replacement = first && last ? m.captured(7) + *first + QLatin1Char(':') + m.captured(10) + *last
                                        : QStringLiteral("#REF!");
        }
        out += QStringView(text).mid(copied, m.capturedStart() - copied);
        out += prefix + replacement;
        copied = m.capturedEnd();
    }
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace

// Base 26 without a zero: "AB" is 1 × 26 + 2 = 28. Lower case counts as upper; more than three
// letters or any other character gives 0.
int columnIndex(QStringView letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int column = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        column = column * 26 + (u - u'A' + 1);
    }
    return column;
}

// Inverse of columnIndex: 28 gives rest 1, "B", then (28 - 1) / 26 = 1 gives "A", so "AB"; zero or
// less gives an empty name.
QString columnName(int column)
{
    QString name;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        name.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return name;
}

// Letters are gathered with isLetter, so a Cyrillic letter reaches columnIndex and makes the whole
// text invalid; row 0 or a missing row gives nullopt as well.
std::optional<Cell> parseCell(QStringView text)
{
    if (text.startsWith(u'$'))
        text = text.mid(1);
    qsizetype letters = 0;
    while (letters < text.size() && text.at(letters).isLetter())
        ++letters;
    const int column = columnIndex(text.left(letters));
    QStringView digits = text.mid(letters);
    if (digits.startsWith(u'$'))
        digits = digits.mid(1);
    bool ok = false;
    const int row = digits.toInt(&ok);
    if (column == 0 || !ok || row < 1)
        return std::nullopt;
    return Cell{column, row};
}

QString cellName(int column, int row)
{
    return columnName(column) + QString::number(row);
}

std::optional<Range> parseRange(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    const std::optional<Cell> first = parseCell(colon < 0 ? text : text.left(colon));
    const std::optional<Cell> last = colon < 0 ? first : parseCell(text.mid(colon + 1));
    if (!first || !last)
        return std::nullopt;
    return Range{first->column, first->row, last->column, last->row};
}

QString rangeName(const Range &range)
{
    const QString first = cellName(range.firstColumn, range.firstRow);
    if (range.firstColumn == range.lastColumn && range.firstRow == range.lastRow)
        return first;
    return first + QLatin1Char(':') + cellName(range.lastColumn, range.lastRow);
}

// Parts that do not parse are dropped without a word, so fewer ranges may come back than the text
// holds.
std::vector<Range> parseRangeList(QStringView text)
{
    std::vector<Range> ranges;
    for (QStringView part : text.split(u' ', Qt::SkipEmptyParts))
        if (const std::optional<Range> range = parseRange(part))
            ranges.push_back(*range);
    return ranges;
}

QString rangeListName(const std::vector<Range> &ranges)
{
    QStringList names;
    for (const Range &range : ranges)
        names << rangeName(range);
    return names.join(QLatin1Char(' '));
}

QString markedRow(int row)
{
    return rowMark + QString::number(row);
}

QString rewriteRows(const QString &formula, const QString &sheetName, bool needSheetName, const RowRewrite &rewrite,
                    int columnShift)
{
    // Quoted text holds no references: rewrite only between the quotes.
    QString out;
    qsizetype start = 0;
    while (start < formula.size()) {
        const qsizetype quote = formula.indexOf(QLatin1Char('"'), start);
        const qsizetype stretchEnd = quote < 0 ? formula.size() : quote;
        out += rewriteStretch(formula.mid(start, stretchEnd - start), sheetName, needSheetName, rewrite, columnShift);
        if (quote < 0)
            break;
        qsizetype close = quote + 1;
        // Finds the closing quote, stepping over each doubled quote; with no closing quote the
        // rest of the formula is copied as literal text.
        for (;;) {
            close = formula.indexOf(QLatin1Char('"'), close);
            if (close < 0 || close + 1 >= formula.size() || formula.at(close + 1) != QLatin1Char('"'))
                break;
            close += 2;   // "" inside quotes is a quote character
        }
        const qsizetype literalEnd = close < 0 ? formula.size() : close + 1;
        out += QStringView(formula).mid(quote, literalEnd - quote);
        start = literalEnd;
    }
    return out;
}

} // namespace CellRefs
