/*
 * Fills an Excel template's first sheet with report rows and hands back the finished package.
 * Loading parses the workbook, the first sheet, its shared strings and styles, writes shared
 * formulas out in full, and indexes each template row by number with its text cells and any
 * column-A string. appendCopy copies bands of template rows to output rows inserted ahead of the
 * template, taking along their formulas, merges, breaks, conditional formats and validations;
 * replace then fills placeholders in those output rows. finish, called once after all copies and
 * fills, deletes the leading template rows, renumbers everything, settles marked formula rows and
 * sheet-level ranges, and moves the package out.
 */
#include "core/reports/xlsx_report_sheet.h"

#include "core/errors.h"
#include "core/money.h"
#include "core/reports/ooxml_xml.h"
#include "core/reports/xlsx_wrapped_rows.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

using CellRefs::Range;
using OoxmlXml::str;

namespace {

// What a value becomes in a cell.
struct CellValue {
    // Null comes from invalid, null or invalid-date values; replace then removes the placeholder
    // and leaves no value in its place.
    enum Kind { Null, Text, Number, Date } kind = Null;
    // Used when the placeholder is only part of a cell's text, or the value is not a number or
    // date.
    QString text;     // as it reads inside a line of text
    // Written as the cell's <v> only when the placeholder is the whole cell text.
    QString number;   // the <v> of a number or date cell
    // Picks a date-time style instead of a date-only one in replace.
    bool withTime = false;
};

// Money is tested before the switch because its type id is not one of the built-in cases.
CellValue cellValue(const QVariant &value)
{
    CellValue v;
    if (!value.isValid() || value.isNull())
        return v;
    if (value.metaType() == QMetaType::fromType<Money>()) {
        const Money money = value.value<Money>();
        // Display string for text, plain string for the cell value.
        return {CellValue::Number, money.toDisplayString(), money.toPlainString(), false};
    }
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Integers read the same inside text and as a cell value.
        return {CellValue::Number, value.toString(), value.toString(), false};
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // NaN and infinities cannot be stored as a number value, so they stay text.
        if (!std::isfinite(d))
            return {CellValue::Text, value.toString(), {}, false};
        // Built once: Russian formatting without grouping, so 1234.5 reads "1234,5" inside text
        // while the cell value is "1234.5".
        static const QLocale plain = [] {
            QLocale russian(QLocale::Russian);
            russian.setNumberOptions(QLocale::OmitGroupSeparator);
            return russian;
        }();
        return {CellValue::Number, plain.toString(d, 'g', QLocale::FloatingPointShortest),
                QString::number(d, 'g', QLocale::FloatingPointShortest), false};
    }
    case QMetaType::Bool:
        // Booleans become the words Да and Нет, not a spreadsheet boolean.
        return {CellValue::Text, value.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет"), {}, false};
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return v;
        // The cell value is the day count from 1899-12-30: 1900-01-01 gives 2.
        return {CellValue::Date, date.toString(QStringLiteral("dd.MM.yyyy")),
                QString::number(QDate(1899, 12, 30).daysTo(date)), false};
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid())
            return v;
        // Milliseconds are dropped; a time of 12:00 adds 43200 / 86400 = 0.5 to the day count.
        const int seconds = moment.time().msecsSinceStartOfDay() / 1000;
        const double serial = double(QDate(1899, 12, 30).daysTo(moment.date())) + seconds / 86400.0;
        // Exactly midnight counts as a plain date and is shown without hh:mm.
        const bool withTime = seconds != 0;
        return {CellValue::Date,
                moment.toString(withTime ? QStringLiteral("dd.MM.yyyy hh:mm") : QStringLiteral("dd.MM.yyyy")),
                QString::number(serial, 'g', 15), withTime};
    }
    case QMetaType::QTime:
        // A bare time has no day count here, so it is written as text.
        return {CellValue::Text, value.toTime().toString(QStringLiteral("hh:mm")), {}, false};
    default:
        return {CellValue::Text, value.toString(), {}, false};
    }
}

// Drops the type and every child (value, formula, inline string), keeping the cell's other
// attributes such as its reference and style.
void clearCell(pugi::xml_node cell)
{
    cell.remove_attribute("t");
    while (pugi::xml_node child = cell.first_child())
        OoxmlXml::removeTree(child);
}

// The column of a cell from its reference; the letters do not change when rows move.
// More than three letters name no column of a sheet (XFD is the last): 0, as
// CellRefs::columnIndex reads them.
int columnOf(pugi::xml_node cell)
{
    // Reads leading capitals only: "AB12" gives 1 * 26 + 2 = 28; a missing reference gives 0.
    const char *r = cell.attribute("r").value();
    int column = 0;
    for (int letters = 0; *r >= 'A' && *r <= 'Z'; ++r, ++letters) {
        if (letters == 3)
            return 0;
        column = column * 26 + (*r - 'A' + 1);
    }
    return column;
}

// Keeps each cell's column letters and swaps its digits: "C7" renumbered to 12 becomes "C12".
void renumberRow(pugi::xml_node row, int number)
{
    row.attribute("r").set_value(number);
    const std::string digits = std::to_string(number);
    for (pugi::xml_node cell : row.children("c")) {
        pugi::xml_attribute r = cell.attribute("r");
        std::string name = r.value();
        const size_t letters = name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        name.resize(letters == std::string::npos ? name.size() : letters);
        r.set_value((name + digits).c_str());
    }
}

// Moves both row bounds by delta; columns stay.
Range shiftRows(Range range, int delta)
{
    range.firstRow += delta;
    range.lastRow += delta;
    return range;
}

// Removed and prepended so the element carries a single count, placed first.
void setCount(pugi::xml_node element, int count)
{
    element.remove_attribute("count");
    element.prepend_attribute("count") = count;
}

// Quotes a sheet name, doubling inner quotes: O'Neil becomes 'O''Neil'.
QString quotedSheet(const QString &name)
{
    return QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The formula children of conditionalFormatting rules (formula) and dataValidation elements
// (formula1, formula2).
bool isFormulaElement(pugi::xml_node node)
{
    const std::string name = node.name();
    return name == "formula" || name == "formula1" || name == "formula2";
}

} // namespace

// Throws DomainError from load when the template cannot be used.
XlsxReportSheet::XlsxReportSheet(const QString &templatePath)
{
    load(templatePath);
}

XlsxReportSheet::~XlsxReportSheet() = default;

// The order matters: the sheet name must be known before shared formulas are rewritten, and shared
// strings before loadRows reads cell texts.
void XlsxReportSheet::load(const QString &templatePath)
{
    if (!QFileInfo::exists(templatePath))
        throw DomainError(QStringLiteral("Не найден шаблон документа %1").arg(templatePath));
    m_package = OoxmlPackage::load(templatePath);
    // The workbook is the officeDocument target of the package root (empty source part); the first
    // one found is taken.
    const QStringList office = OoxmlXml::targetsByType(m_package, QString(), QStringLiteral("/officeDocument"));
    if (office.isEmpty())
        throw DomainError(QStringLiteral("Шаблон %1 не является книгой Excel").arg(templatePath));
    m_workbookPart = office.first();
    OoxmlXml::parsePart(m_workbook, m_package, m_workbookPart);

    // Only the first sheet element is used; its relationship id attribute, whatever its namespace
    // prefix, resolves to the sheet part.
    pugi::xml_node sheet = m_workbook.child("workbook").child("sheets").child("sheet");
    for (pugi::xml_attribute a : sheet.attributes())
        if (QByteArray(a.name()).endsWith(":id"))
            m_sheetPart = OoxmlXml::targetById(m_package, m_workbookPart, str(a.value()));
    if (m_sheetPart.isEmpty())
        throw DomainError(QStringLiteral("В шаблоне %1 нет листа").arg(templatePath));
    m_sheetName = str(sheet.attribute("name").value());
    OoxmlXml::parsePart(m_sheet, m_package, m_sheetPart);
    // A sheet without sheetData, such as a chart sheet, is rejected.
    m_sheetData = m_sheet.child("worksheet").child("sheetData");
    if (!m_sheetData)
        throw DomainError(QStringLiteral("Первый лист шаблона %1 не является таблицей").arg(templatePath));

    // Strings are appended in document order, so a shared-string cell's <v> index selects its
    // text.
    for (const QString &part : OoxmlXml::targetsByType(m_package, m_workbookPart, QStringLiteral("/sharedStrings"))) {
        pugi::xml_document strings;
        OoxmlXml::parsePart(strings, m_package, part);
        for (pugi::xml_node si : strings.child("sst").children("si")) {
            QString text;
            // Phonetic hints (rPh) are not part of the text.
            for (const pugi::xpath_node &t : si.select_nodes(".//t[not(ancestor::rPh)]"))
                text += str(t.node().text().get());
            m_sharedStrings.push_back(text);
        }
    }
    const QStringList styles = OoxmlXml::targetsByType(m_package, m_workbookPart, QStringLiteral("/styles"));
    // A workbook without a styles part passes an empty part name.
    m_styles = std::make_unique<XlsxStyles>(m_package, styles.isEmpty() ? QString() : styles.first());

    expandSharedFormulas();
    loadRows();
    loadRanges();
}

QString XlsxReportSheet::cellText(pugi::xml_node cell) const
{
    const std::string type = cell.attribute("t").value();
    if (type == "s") {
        const size_t index = cell.child("v").text().as_uint();
        return index < m_sharedStrings.size() ? m_sharedStrings[index] : QString();
    }
    if (type == "inlineStr") {
        QString text;
        for (const pugi::xpath_node &t : cell.child("is").select_nodes(".//t[not(ancestor::rPh)]"))
            text += str(t.node().text().get());
        return text;
    }
    return {};
}

void XlsxReportSheet::loadRows()
{
    // previousRow and previousColumn fill in references that the file leaves implicit; firstColumn
    // and lastColumn track the used width.
    int previousRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
    for (pugi::xml_node row : m_sheetData.children("row")) {
        // A row or cell without its reference follows the one before it.
        const int number = row.attribute("r") ? row.attribute("r").as_int() : previousRow + 1;
        if (!row.attribute("r"))
            row.append_attribute("r") = number;
        previousRow = number;
        // The first template row is where appendCopy inserts, so output rows always come before
        // the template.
        if (!m_insertPoint)
            m_insertPoint = row;

        TemplateRow &entry = m_template[number];
        entry.node = row;
        int previousColumn = 0;
        int index = 0;
        for (pugi::xml_node child : row.children()) {
            // The index counts every child, not just cells, so appendCopy can find the same child
            // in a copied row by walking it the same way.
            const int childIndex = index++;
            if (std::string(child.name()) != "c")
                continue;
            // A cell without a reference takes the column after the previous cell: after B5 it
            // becomes C5.
            if (!child.attribute("r"))
                child.prepend_attribute("r") = CellRefs::cellName(previousColumn + 1, number).toUtf8().constData();
            const int column = columnOf(child);
            previousColumn = column;
            // Cells with no readable column do not widen the range; cells from B to F give a used
            // width of 5.
            if (column > 0) {
                firstColumn = firstColumn == 0 ? column : std::min(firstColumn, column);
                lastColumn = std::max(lastColumn, column);
            }
            if (child.child("f"))
                entry.hasFormula = true;
            const QString text = cellText(child);
            // Only cells with string text are recorded; numeric cells read as empty here.
            if (!text.isEmpty())
                entry.texts.emplace_back(childIndex, text);
            // Only string cells in column A give a band name.
            if (column == 1 && (child.attribute("t").value() == std::string("s")
                                || child.attribute("t").value() == std::string("inlineStr")))
                entry.columnA = text;
        }
    }
    // An empty sheet has 0 used columns.
    m_usedColumns = lastColumn == 0 ? 0 : lastColumn - firstColumn + 1;
}

// Runs before loadRows and any copy, so each copied row carries its own full formula text.
void XlsxReportSheet::expandSharedFormulas()
{
    // A formula shared over a block is written out in every cell, so a copy
    // of any row carries its own formulas.
    struct Master {
        QString text;
        CellRefs::Cell at;
    };
    // One master per shared-formula group id: the cell that carries the formula text.
    std::map<int, Master> masters;
    for (pugi::xpath_node found : m_sheetData.select_nodes("row/c/f[@t='shared']")) {
        pugi::xml_node f = found.node();
        const QString text = str(f.text().get());
        const auto at = CellRefs::parseCell(str(f.parent().attribute("r").value()));
        if (!text.isEmpty() && at)
            masters[f.attribute("si").as_int()] = {text, *at};
    }
    for (pugi::xpath_node found : m_sheetData.select_nodes("row/c/f[@t='shared']")) {
        pugi::xml_node f = found.node();
        const auto master = masters.find(f.attribute("si").as_int());
        const auto at = CellRefs::parseCell(str(f.parent().attribute("r").value()));
        if (master == masters.end() || !at)
            continue;
        // Master at C2 with "A2+B2" and a sharing cell at C5 gives a shift of 3, so that cell
        // reads "A5+B5".
        const int rowShift = at->row - master->second.at.row;
        const QString text = CellRefs::rewriteRows(
            master->second.text, m_sheetName, false,
            [rowShift](int row, bool absolute, bool) -> std::optional<QString> {
                // Absolute rows stay; a relative row shifted below 1 yields no number.
                const int shifted = absolute ? row : row + rowShift;
                return shifted >= 1 ? std::optional<QString>(QString::number(shifted)) : std::nullopt;
            },
            at->column - master->second.at.column);
        // Without these attributes the formula is an ordinary one belonging to this cell alone.
        for (const char *name : {"t", "si", "ref"})
            f.remove_attribute(name);
        f.text().set(text.toUtf8().constData());
    }
}

// Collects the template's merges, row breaks, and conditional formats and validations with their
// parsed sqref lists, all still in template row numbers.
void XlsxReportSheet::loadRanges()
{
    pugi::xml_node worksheet = m_sheet.child("worksheet");
    for (pugi::xml_node merge : worksheet.child("mergeCells").children("mergeCell"))
        if (const auto range = CellRefs::parseRange(str(merge.attribute("ref").value())))
            m_templateMerges.push_back(*range);
    for (pugi::xml_node brk : worksheet.child("rowBreaks").children("brk"))
        m_templateBreaks.push_back(brk.attribute("id").as_int());
    for (pugi::xml_node format : worksheet.children("conditionalFormatting"))
        m_rangeItems.push_back({format, CellRefs::parseRangeList(str(format.attribute("sqref").value()))});
    for (pugi::xml_node validation : worksheet.child("dataValidations").children("dataValidation"))
        m_rangeItems.push_back({validation, CellRefs::parseRangeList(str(validation.attribute("sqref").value()))});
}

// Gives no value for a row number the template does not contain.
std::optional<QString> XlsxReportSheet::bandName(int templateRow) const
{
    const auto row = m_template.find(templateRow);
    return row == m_template.end() ? std::nullopt : row->second.columnA;
}

void XlsxReportSheet::appendCopy(int firstTemplateRow, int lastTemplateRow)
{
    // With 4 output rows, copying template rows 10 to 12 gives first output row 5, delta -5 and 7
    // output rows afterwards.
    const int firstOutputRow = outputRows() + 1;
    const int delta = firstOutputRow - firstTemplateRow;
    const int newOutputRows = outputRows() + (lastTemplateRow - firstTemplateRow + 1);
    for (int templateRow = firstTemplateRow; templateRow <= lastTemplateRow; ++templateRow) {
        const int outputRow = templateRow + delta;
        OutputRow out;
        const auto source = m_template.find(templateRow);
        // A row number the template skips becomes an empty row in the output.
        if (source == m_template.end()) {
            // Inserting before the first template row keeps output rows in order ahead of the
            // template; with no template rows, rows are appended.
            out.node = m_insertPoint ? m_sheetData.insert_child_before("row", m_insertPoint) : m_sheetData.append_child("row");
            out.node.append_attribute("r") = outputRow;
        } else {
            out.node = m_insertPoint ? m_sheetData.insert_copy_before(source->second.node, m_insertPoint)
                                     : m_sheetData.append_copy(source->second.node);
            // Walks the copy's children beside the recorded text indices, in ascending order, so
            // replace edits this copy and never the template.
            auto text = source->second.texts.cbegin();
            int index = 0;
            for (pugi::xml_node child = out.node.first_child(); child && text != source->second.texts.cend();
                 child = child.next_sibling(), ++index)
                if (index == text->first)
                    out.texts.push_back({child, (text++)->second});
            if (source->second.hasFormula)
                rewriteCopiedFormulas(out.node, templateRow, outputRow, newOutputRows);
        }
        m_output.push_back(std::move(out));
        // emplace keeps the first output row a template row went to; later copies of the same row
        // do not replace it.
        m_firstCopy.emplace(templateRow, outputRow);
    }

    // Only merges lying wholly inside the band are copied.
    for (const Range &merge : m_templateMerges)
        if (merge.firstRow >= firstTemplateRow && merge.lastRow <= lastTemplateRow)
            m_outputMerges.push_back(shiftRows(merge, delta));
    for (int brk : m_templateBreaks)
        if (brk >= firstTemplateRow && brk <= lastTemplateRow)
            m_outputBreaks.push_back(brk + delta);
    // Runs after m_output has grown, so outputRows() inside it already counts this band.
    copyRangeItems(firstTemplateRow, lastTemplateRow, delta);
}

// Example: template row 10 copied to output row 5 with 7 output rows. A relative A10 becomes A5. A
// relative A20 lands on 15, beyond the output, and the sheet then holds output rows 1 to 7
// followed by the template, so 15 names template row 8 and is written as marked row 8. Absolute
// rows are marked with their own template row, to be settled in finish.
void XlsxReportSheet::rewriteCopiedFormulas(pugi::xml_node row, int templateRow, int outputRow, int newOutputRows)
{
    // As a spreadsheet copies a row: relative rows move with the copy, absolute
    // ones keep naming their template row. A row that is still in the template
    // after this copy is marked and settled when the sheet is finished.
    const int delta = outputRow - templateRow;
    const auto rewrite = [&](int row, bool absolute, bool) -> std::optional<QString> {
        if (absolute)
            return CellRefs::markedRow(row);
        const int target = row + delta;
        if (target < 1)
            return std::nullopt;
        if (target <= newOutputRows)
            return QString::number(target);
        return CellRefs::markedRow(target - newOutputRows);
    };
    for (pugi::xml_node cell : row.children("c")) {
        pugi::xml_node f = cell.child("f");
        if (!f)
            continue;
        f.text().set(CellRefs::rewriteRows(str(f.text().get()), m_sheetName, false, rewrite).toUtf8().constData());
        // An array formula's range moves with the row by the same delta.
        if (pugi::xml_attribute ref = f.attribute("ref"))
            if (const auto range = CellRefs::parseRange(str(ref.value())))
                ref.set_value(CellRefs::rangeName(shiftRows(*range, delta)).toUtf8().constData());
    }
}

// Copies the part of each template format or validation that lies in the band. B10:B20 copied from
// band 10 to 12 with delta -5 becomes B5:B7.
void XlsxReportSheet::copyRangeItems(int first, int last, int delta)
{
    const int newOutputRows = outputRows();
    const size_t templateItems = m_rangeItems.size();
    // The bound is taken before the loop so copies added here are not copied again.
    for (size_t i = 0; i < templateItems; ++i) {
        if (m_rangeItems[i].output)
            continue;
        std::vector<Range> copied;
        for (Range range : m_rangeItems[i].ranges) {
            if (range.lastRow < first || range.firstRow > last)
                continue;
            range.firstRow = std::max(range.firstRow, first);
            range.lastRow = std::min(range.lastRow, last);
            copied.push_back(shiftRows(range, delta));
        }
        if (copied.empty())
            continue;
        // A band copied again extends the copy made for its first copy rather than adding another
        // element.
        const auto key = std::make_pair(int(i), first);
        if (const auto found = m_rangeCopies.find(key); found != m_rangeCopies.end()) {
            std::vector<Range> &ranges = m_rangeItems[found->second].ranges;
            ranges.insert(ranges.end(), copied.begin(), copied.end());
            continue;
        }
        // The first copy for this band: a new format whose formulas are
        // relative to its own first cell, as they were to the original's.
        RangeItem copy;
        // The copy is inserted right after its original element.
        copy.element = m_rangeItems[i].element.parent().insert_copy_after(m_rangeItems[i].element, m_rangeItems[i].element);
        copy.ranges = copied;
        copy.output = true;
        copy.sourceIndex = int(i);
        // Formulas are relative to the top-left of the first range: original B8:B20, band from 10,
        // copy starting at 5 gives shift 5 - 8 = -3.
        const int shift = copied.front().firstRow - m_rangeItems[i].ranges.front().firstRow;
        const auto rewrite = [&](int row, bool absolute, bool) -> std::optional<QString> {
            if (absolute)
                return CellRefs::markedRow(row);
            const int target = row + shift;
            if (target < 1)
                return std::nullopt;
            if (target <= newOutputRows)
                return QString::number(target);
            return CellRefs::markedRow(target - newOutputRows);
        };
        for (const pugi::xpath_node &found : copy.element.select_nodes(".//*"))
            if (pugi::xml_node node = found.node(); isFormulaElement(node))
                node.text().set(CellRefs::rewriteRows(str(node.text().get()), m_sheetName, false, rewrite).toUtf8().constData());
        m_rangeCopies.emplace(key, m_rangeItems.size());
        m_rangeItems.push_back(std::move(copy));
    }
}

// Works on output rows only, clipped to 1..outputRows(). A cell whose whole text is the
// placeholder takes a number or date as a real value; otherwise the text is replaced in place.
void XlsxReportSheet::replace(int firstRow, int lastRow, const QString &placeholder, const QVariant &value)
{
    if (placeholder.isEmpty())
        return;
    const CellValue v = cellValue(value);
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, outputRows());
    for (int row = firstRow; row <= lastRow; ++row) {
        std::vector<TextCell> &texts = m_output[size_t(row - 1)].texts;
        for (TextCell &cell : texts) {
            if (!cell.text.contains(placeholder))
                continue;
            const bool whole = cell.text == placeholder;
            // Number and date cells leave the text list: their node is reset and erased below, so
            // later placeholders skip them.
            if (whole && v.kind == CellValue::Number) {
                clearCell(cell.cell);
                cell.cell.append_child("v").text().set(v.number.toUtf8().constData());
                cell.cell = {};
            } else if (whole && v.kind == CellValue::Date) {
                clearCell(cell.cell);
                pugi::xml_attribute style = cell.cell.attribute("s");
                // Asks for a date style derived from the cell's current style (0 when it has
                // none).
                const int dateStyle = m_styles->dateStyle(style.as_int(), v.withTime);
                if (!style)
                    style = cell.cell.append_attribute("s");
                style.set_value(dateStyle);
                cell.cell.append_child("v").text().set(v.number.toUtf8().constData());
                cell.cell = {};
            } else {
                // The cell stays in the list, so a cell reading "Total: X, Y" can take X and Y in
                // separate calls.
                cell.text.replace(placeholder, v.text);
                clearCell(cell.cell);
                // Filled text goes into the cell itself: a shared string may
                // belong to other cells too.
                if (!cell.text.isEmpty()) {
                    cell.cell.append_attribute("t") = "inlineStr";
                    OoxmlXml::setText(cell.cell.append_child("is").append_child("t"), cell.text);
                }
            }
        }
        texts.erase(std::remove_if(texts.begin(), texts.end(), [](const TextCell &c) { return !c.cell; }), texts.end());
    }
}

// Template rows after the deleted ones follow the output: 7 output rows and 3 deleted moves
// template row 5 to 9.
std::optional<int> XlsxReportSheet::settledRow(int templateRow, int deleted) const
{
    if (templateRow > deleted)
        return templateRow + outputRows() - deleted;
    // A template row that is gone is found in its first copy: the heading
    // row repeated on every page names the copy of the heading band.
    const auto copy = m_firstCopy.find(templateRow);
    if (copy == m_firstCopy.end())
        return std::nullopt;
    return copy->second;
}

// Template formulas have all row references moved; output formulas change only when they hold a
// marked row, found by testing for the mark's first character.
void XlsxReportSheet::settleFormula(pugi::xml_node formula, bool outputFormula, int deleted)
{
    const QString text = str(formula.text().get());
    // A copy's formula names output rows by their final numbers already;
    // only its marked rows still name the template.
    if (!outputFormula || text.contains(CellRefs::markedRow(0).front())) {
        const QString settled = CellRefs::rewriteRows(
            text, m_sheetName, false, [&](int row, bool, bool marked) -> std::optional<QString> {
                // Unmarked rows in a copy are already final numbers.
                if (outputFormula && !marked)
                    return QString::number(row);
                const std::optional<int> moved = settledRow(row, deleted);
                return moved ? std::optional<QString>(QString::number(*moved)) : std::nullopt;
            });
        formula.text().set(settled.toUtf8().constData());
    }
    // Only template formulas carry ranges still in template numbering.
    if (!outputFormula)
        if (pugi::xml_attribute ref = formula.attribute("ref"))
            if (const auto range = CellRefs::parseRange(str(ref.value())))
                ref.set_value(CellRefs::rangeName(shiftRows(*range, outputRows() - deleted)).toUtf8().constData());
}

// Rebuilds the merge list from the copies plus template merges below the deleted rows, shifted;
// merges touching deleted rows are dropped. A sheet with none left loses the element.
void XlsxReportSheet::settleMerges(int deleted)
{
    pugi::xml_node merges = m_sheet.child("worksheet").child("mergeCells");
    if (!merges)
        return;
    while (pugi::xml_node child = merges.first_child())
        OoxmlXml::removeTree(child);
    std::vector<Range> all = m_outputMerges;
    for (const Range &merge : m_templateMerges)
        if (merge.firstRow > deleted)
            all.push_back(shiftRows(merge, outputRows() - deleted));
    if (all.empty()) {
        OoxmlXml::removeTree(merges);
        return;
    }
    for (const Range &merge : all)
        merges.append_child("mergeCell").append_attribute("ref") = CellRefs::rangeName(merge).toUtf8().constData();
    setCount(merges, int(all.size()));
}

// Rebuilds row breaks the same way; count and manualBreakCount both equal the number of breaks
// written.
void XlsxReportSheet::settleBreaks(int deleted)
{
    pugi::xml_node breaks = m_sheet.child("worksheet").child("rowBreaks");
    if (!breaks)
        return;
    while (pugi::xml_node child = breaks.first_child())
        OoxmlXml::removeTree(child);
    std::vector<int> all = m_outputBreaks;
    for (int brk : m_templateBreaks)
        if (brk > deleted)
            all.push_back(brk + outputRows() - deleted);
    if (all.empty()) {
        OoxmlXml::removeTree(breaks);
        return;
    }
    for (int brk : all) {
        pugi::xml_node b = breaks.append_child("brk");
        b.append_attribute("id") = brk;
        b.append_attribute("max") = 16383;
        b.append_attribute("man") = 1;
    }
    setCount(breaks, int(all.size()));
    breaks.remove_attribute("manualBreakCount");
    breaks.append_attribute("manualBreakCount") = int(all.size());
}

// Copies keep their ranges; template items are clipped to rows after the deleted ones and shifted.
// With 3 deleted and 7 output rows, B2:B6 becomes B4:B6, then B8:B10. Items left with no range are
// removed.
void XlsxReportSheet::settleRangeItems(int deleted)
{
    for (RangeItem &item : m_rangeItems) {
        std::vector<Range> ranges;
        if (item.output) {
            ranges = item.ranges;
        } else {
            for (Range range : item.ranges) {
                if (range.lastRow <= deleted)
                    continue;
                range.firstRow = std::max(range.firstRow, deleted + 1);
                ranges.push_back(shiftRows(range, outputRows() - deleted));
            }
        }
        if (ranges.empty()) {
            OoxmlXml::removeTree(item.element);
            continue;
        }
        item.element.attribute("sqref").set_value(CellRefs::rangeListName(ranges).toUtf8().constData());
        for (const pugi::xpath_node &found : item.element.select_nodes(".//*"))
            if (isFormulaElement(found.node()))
                settleFormula(found.node(), item.output, deleted);
    }
    // Validations may have been removed above, so the count is taken again and an empty container
    // removed.
    pugi::xml_node validations = m_sheet.child("worksheet").child("dataValidations");
    if (validations) {
        const int count = int(std::distance(validations.children("dataValidation").begin(),
                                            validations.children("dataValidation").end()));
        if (count == 0)
            OoxmlXml::removeTree(validations);
        else
            setCount(validations, count);
    }
}

// Sets the sheet's used range to the bounding box of every remaining cell with a readable column,
// or A1 when there are none.
void XlsxReportSheet::writeDimension()
{
    pugi::xml_node dimension = m_sheet.child("worksheet").child("dimension");
    if (!dimension)
        return;
    Range used{0, 0, 0, 0};
    for (pugi::xml_node row : m_sheetData.children("row")) {
        const int number = row.attribute("r").as_int();
        for (pugi::xml_node cell : row.children("c")) {
            const int column = columnOf(cell);
            if (column == 0)
                continue;
            if (used.firstRow == 0) {
                used = {column, number, column, number};
                continue;
            }
            used.firstColumn = std::min(used.firstColumn, column);
            used.lastColumn = std::max(used.lastColumn, column);
            used.firstRow = std::min(used.firstRow, number);
            used.lastRow = std::max(used.lastRow, number);
        }
    }
    const QString ref = used.firstRow == 0 ? QStringLiteral("A1") : CellRefs::rangeName(used);
    dimension.attribute("ref").set_value(ref.toUtf8().constData());
}

// The print area of the first sheet keeps the columns of its first area and runs from row 1 to
// lastRow: $A$1:$H$40 with lastRow 25 becomes 'Name'!$A$1:$H$25. Other names have their rows
// settled as formulas are.
void XlsxReportSheet::settleDefinedNames(int deleted, int lastRow)
{
    pugi::xml_node names = m_workbook.child("workbook").child("definedNames");
    for (pugi::xml_node name : names.children("definedName")) {
        const QString text = str(name.text().get());
        const bool ownSheet = name.attribute("localSheetId") && name.attribute("localSheetId").as_int() == 0;
        if (ownSheet && std::string(name.attribute("name").value()) == "_xlnm.Print_Area") {
            // The print area is the finished document: every output row across
            // the template's printed columns.
            const qsizetype bang = text.lastIndexOf(QLatin1Char('!'));
            const QString area = bang < 0 ? text : text.mid(bang + 1);
            const auto range = CellRefs::parseRange(QString(area).remove(QLatin1Char('$')).section(QLatin1Char(','), 0, 0));
            if (range) {
                const QString printed = QStringLiteral("%1!$%2$1:$%3$%4")
                                            .arg(quotedSheet(m_sheetName), CellRefs::columnName(range->firstColumn),
                                                 CellRefs::columnName(range->lastColumn))
                                            .arg(std::max(lastRow, 1));
                name.text().set(printed.toUtf8().constData());
            }
            continue;
        }
        const QString settled = CellRefs::rewriteRows(text, m_sheetName, true, [&](int row, bool, bool) {
            const std::optional<int> moved = settledRow(row, deleted);
            return moved ? std::optional<QString>(QString::number(*moved)) : std::nullopt;
        });
        // A name is written back only when its text changed.
        if (settled != text)
            name.text().set(settled.toUtf8().constData());
    }
}

// Removes the calculation chain parts and sets fullCalcOnLoad, creating calcPr after the last of
// these elements present when it is missing.
void XlsxReportSheet::dropCalcChain()
{
    // The order of calculation lists cells that moved: without it, and with a
    // full calculation on opening, the office suite opens the file cleanly.
    for (const QString &part : OoxmlXml::targetsByType(m_package, m_workbookPart, QStringLiteral("/calcChain")))
        OoxmlXml::removePart(m_package, m_workbookPart, part);
    pugi::xml_node workbook = m_workbook.child("workbook");
    pugi::xml_node calcPr = workbook.child("calcPr");
    if (!calcPr) {
        pugi::xml_node after;
        for (const char *name : {"sheets", "functionGroups", "externalReferences", "definedNames"})
            if (pugi::xml_node n = workbook.child(name))
                after = n;
        calcPr = after ? workbook.insert_child_after("calcPr", after) : workbook.append_child("calcPr");
    }
    calcPr.remove_attribute("fullCalcOnLoad");
    calcPr.append_attribute("fullCalcOnLoad") = 1;
}

// Must be the last call: the shift uses the final output count, and the package is moved out.
// deletedTemplateRows counts leading template rows to drop.
OoxmlPackage XlsxReportSheet::finish(int deletedTemplateRows)
{
    const int deleted = deletedTemplateRows;
    const int shift = outputRows() - deleted;
    // lastRow ends as the greater of the output rows and the last kept template row after
    // shifting.
    int lastRow = outputRows();
    for (auto &[number, row] : m_template) {
        if (number <= deleted) {
            OoxmlXml::removeTree(row.node);
            continue;
        }
        renumberRow(row.node, number + shift);
        lastRow = std::max(lastRow, number + shift);
        if (row.hasFormula)
            for (pugi::xml_node cell : row.node.children("c"))
                if (pugi::xml_node f = cell.child("f"))
                    settleFormula(f, false, deleted);
    }
    for (size_t i = 0; i < m_output.size(); ++i) {
        // Output rows are numbered by position, matching the row numbers appendCopy computed.
        renumberRow(m_output[i].node, int(i) + 1);
        for (pugi::xml_node cell : m_output[i].node.children("c"))
            if (pugi::xml_node f = cell.child("f")) {
                settleFormula(f, true, deleted);
                // No stale result: the suite computes the formula on opening.
                cell.remove_attribute("t");
                OoxmlXml::removeTree(cell.child("v"));
            }
    }
    std::vector<pugi::xml_node> outputNodes;
    outputNodes.reserve(m_output.size());
    for (const OutputRow &row : m_output)
        outputNodes.push_back(row.node);
    // Row heights are fitted for output rows only, with their merges, reading text through
    // cellText.
    fitWrappedRows(m_sheet.child("worksheet"), outputNodes, *m_styles, m_outputMerges,
                   [this](pugi::xml_node cell) { return cellText(cell); });
    // Merges are settled after the fitting, which takes m_outputMerges as they stand.
    settleMerges(deleted);
    settleBreaks(deleted);
    settleRangeItems(deleted);
    writeDimension();
    settleDefinedNames(deleted, lastRow);
    dropCalcChain();

    // Sheet and workbook are written back; styles are stored too, as replace may have added date
    // styles.
    m_package.setPart(m_sheetPart, OoxmlXml::serialize(m_sheet));
    m_package.setPart(m_workbookPart, OoxmlXml::serialize(m_workbook));
    m_styles->store(m_package);
    return std::move(m_package);
}
