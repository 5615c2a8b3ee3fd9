#pragma once

#include "core/reports/cell_refs.h"
#include "core/reports/ooxml_package.h"
#include "core/reports/xlsx_styles.h"

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <pugixml.hpp>

// The first worksheet of a template workbook while a report is built from it.
// The sheet is two areas: the output, rows 1 to outputRows(), made of copies
// of template rows; and the template itself, pushed down below the output.
// Template rows keep their own numbers ("template rows") until finish(), so a
// copy costs only the copied rows however long the report grows; every range
// and formula that names a row is settled once, when the sheet is finished.
class XlsxReportSheet
{
public:
    // Reads the workbook; DomainError when it is missing or not a workbook.
    explicit XlsxReportSheet(const QString &templatePath);
    ~XlsxReportSheet();

    int outputRows() const { return int(m_output.size()); }
    // The columns of the used range of the sheet as the template has it.
    int usedColumns() const { return m_usedColumns; }

    // The text of column A of a template row when it is text, else nullopt.
    std::optional<QString> bandName(int templateRow) const;

    // Adds a copy of template rows first..last below the output, with their
    // styles, heights, merged cells, conditional formats, validations, page
    // breaks and formulas.
    void appendCopy(int firstTemplateRow, int lastTemplateRow);

    // Replaces `placeholder` in the text of every cell of output rows
    // firstRow..lastRow. A cell that is the placeholder alone becomes a number
    // or a date cell for such a value; otherwise the value is written as text.
    // A null value empties the placeholder.
    void replace(int firstRow, int lastRow, const QString &placeholder, const QVariant &value);

    // Deletes template rows 1..deletedTemplateRows, settles rows, ranges and
    // formulas, and returns the finished workbook.
    OoxmlPackage finish(int deletedTemplateRows);

private:
    struct TextCell {
        pugi::xml_node cell;
        QString text;
    };
    struct TemplateRow {
        pugi::xml_node node;
        std::vector<std::pair<int, QString>> texts;   // child index of a text cell, its text
        std::optional<QString> columnA;               // the band name, when column A holds text
        bool hasFormula = false;
    };
    struct OutputRow {
        pugi::xml_node node;
        std::vector<TextCell> texts;
    };
    // A conditional format or a validation: the element and the ranges it covers.
    struct RangeItem {
        pugi::xml_node element;
        std::vector<CellRefs::Range> ranges;
        bool output = false;      // ranges in output rows (a copy made for a band)
        int sourceFirstRow = 0;   // the template rows the copy was made from
        int sourceLastRow = 0;
        int sourceIndex = -1;     // the template item it copies
    };

    void load(const QString &templatePath);
    void loadRows();
    void expandSharedFormulas();
    void loadRanges();
    void copyRangeItems(int first, int last, int delta);
    void rewriteCopiedFormulas(pugi::xml_node row, int templateRow, int outputRow, int newOutputRows);
    void settleFormula(pugi::xml_node formula, bool outputFormula, int deleted);
    std::optional<int> settledRow(int templateRow, int deleted) const;
    void settleRangeItems(int deleted);
    void settleMerges(int deleted);
    void settleBreaks(int deleted);
    void settleDefinedNames(int deleted, int lastRow);
    void writeDimension();
    void dropCalcChain();
    QString cellText(pugi::xml_node cell) const;
    void writeCell(TextCell &cell, const QVariant &value, bool whole, const QString &text);

    OoxmlPackage m_package;
    QString m_workbookPart;
    QString m_sheetPart;
    QString m_sheetName;
    pugi::xml_document m_workbook;
    pugi::xml_document m_sheet;
    pugi::xml_node m_sheetData;
    pugi::xml_node m_insertPoint;   // the first template row: copies go before it
    std::vector<QString> m_sharedStrings;
    std::unique_ptr<XlsxStyles> m_styles;
    int m_usedColumns = 0;

    std::map<int, TemplateRow> m_template;   // by template row
    std::vector<OutputRow> m_output;
    std::map<int, int> m_firstCopy;          // template row -> output row of its first copy

    std::vector<CellRefs::Range> m_templateMerges;
    std::vector<CellRefs::Range> m_outputMerges;
    std::vector<int> m_templateBreaks;
    std::vector<int> m_outputBreaks;
    std::vector<RangeItem> m_rangeItems;
    std::map<std::pair<int, int>, size_t> m_rangeCopies;   // (template item, band's first row) -> copy
};
