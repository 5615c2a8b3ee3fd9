/*
 * Builds an XLSX report from a template by appending copies of named bands of template rows and
 * filling their placeholders. OpenTemplate loads the sheet and resets all state. Each PasteBand
 * appends one band and records the rows its copy took, and SetValue fills only the copy pasted
 * last. Show finishes the package and hands it to a DocumentSink. Band positions are cached per
 * name, misses included, and progress reporting comes from a process-wide factory.
 */
#include "core/reports/a7rep.h"

#include "core/errors.h"
#include "core/reports/document_folders.h"
#include "core/reports/document_sink.h"
#include "core/reports/ooxml_package.h"
#include "core/reports/xlsx_report_sheet.h"

#include <QFileInfo>

namespace {

TA7Rep::ProgressFactory &progressFactory()
{
    static TA7Rep::ProgressFactory factory;
    return factory;
}

} // namespace

TA7Rep::TA7Rep(DocumentSink *sink) : m_sink(sink) {}

TA7Rep::~TA7Rep() = default;

void TA7Rep::setProgressFactory(ProgressFactory factory)
{
    progressFactory() = std::move(factory);
}

void TA7Rep::OpenTemplate(const QString &FileName)
{
    // A relative name is looked up in the template folder.
    const QString path = QFileInfo(FileName).isAbsolute() ? FileName : DocumentFolders::templatePath(FileName);
    // The previous sheet, its progress and its cached bands are dropped before the new template
    // loads.
    m_sheet.reset();
    m_progress.reset();
    m_bands.clear();
    m_sheet = std::make_unique<XlsxReportSheet>(path);
    m_templateName = QFileInfo(path).fileName();
    m_currentLine = 1;
    m_firstBandLine = 0;
    m_lastBandLine = 0;
    m_maxBandColumns = m_sheet->usedColumns();
    if (progressFactory())
        m_progress = progressFactory()();
}

XlsxReportSheet &TA7Rep::sheet()
{
    if (!m_sheet)
        throw DomainError(QStringLiteral("Шаблон отчёта не открыт"));
    return *m_sheet;
}

std::optional<std::pair<int, int>> TA7Rep::findBand(const QString &name)
{
    // The window below the output always covers the same template rows, 1 to
    // 300, whatever has been pasted: a band is looked up once per report.
    if (const auto found = m_bands.constFind(name); found != m_bands.cend())
        return *found;
    std::optional<std::pair<int, int>> band;
    int first = 0;
    // The band is the first run of consecutive rows carrying the name. A run still going at
    // BandWindow never closes and gives no band.
    for (int row = 1; row <= BandWindow; ++row) {
        const bool named = sheet().bandName(row) == name;
        if (first == 0 && named) {
            first = row;
        } else if (first != 0 && !named) {
            band = std::make_pair(first, row - 1);
            break;
        }
    }
    // Misses are cached too, so an unknown name is scanned only once.
    m_bands.insert(name, band);
    return band;
}

void TA7Rep::PasteBand(const QString &BandName)
{
    // Cleared first, so after a band that is not found, SetValue does nothing.
    m_firstBandLine = 0;
    m_lastBandLine = 0;
    const std::optional<std::pair<int, int>> band = findBand(BandName);
    if (!band)
        return;
    sheet().appendCopy(band->first, band->second);
    // Band rows 5 to 7 give height 2: the copy takes the current line and the two after it, and
    // the next copy starts three lines down.
    const int height = band->second - band->first;
    m_firstBandLine = m_currentLine;
    m_lastBandLine = m_currentLine + height;
    m_currentLine += height + 1;
    if (m_progress)
        m_progress->line(m_currentLine);
}

void TA7Rep::SetValue(const QString &VarName, const QVariant &Value)
{
    // Nothing was pasted: there is no band copy to fill, and the one before
    // it is already filled.
    if (m_firstBandLine == 0)
        return;
    sheet().replace(m_firstBandLine, m_lastBandLine, VarName, Value);
}

QString TA7Rep::Show(const QString &subject)
{
    OoxmlPackage document = sheet().finish(BandWindow + 1);
    // The sheet is released here, so another report needs OpenTemplate again; until then sheet()
    // throws.
    m_sheet.reset();
    m_progress.reset();
    // The sink given at construction is used, otherwise DocumentSink::current().
    DocumentSink &sink = m_sink ? *m_sink : DocumentSink::current();
    return sink.show(document, DocumentSink::readableName(m_templateName, subject, QStringLiteral("xlsx")));
}
