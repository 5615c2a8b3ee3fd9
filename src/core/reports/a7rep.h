#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DocumentSink;
class XlsxReportSheet;

// Shows how far a long report has come; the program puts up a small window.
class ReportProgress
{
public:
    virtual ~ReportProgress() = default;
    // Called after every pasted band with the new CurrentLine.
    virtual void line(int currentLine) = 0;
};

// The spreadsheet report engine. A template is a workbook whose first sheet
// holds bands: runs of rows named in column A ("Title", "Line", "Foot") with
// placeholders such as "#m1#" in their cells. A report opens the template,
// pastes bands one below the other, fills the placeholders of each band just
// pasted and shows the result; what is left of the template goes.
//
//     TA7Rep Rep;
//     Rep.OpenTemplate("Услуги.xlsx");
//     Rep.PasteBand("Title");
//     for (...) { Rep.PasteBand("Line"); Rep.SetValue("#m1#", name); }
//     Rep.Show();
//
// Errors (a missing or broken template, a document that cannot be saved)
// are DomainError with the message for the user.
class TA7Rep
{
public:
    // Documents go to `sink`, or to DocumentSink::current() when none is given.
    explicit TA7Rep(DocumentSink *sink = nullptr);
    ~TA7Rep();
    TA7Rep(const TA7Rep &) = delete;
    TA7Rep &operator=(const TA7Rep &) = delete;

    // Opens a template: a file name is looked for in the templates folder, a
    // full path is taken as it is. Starts again from row 1.
    void OpenTemplate(const QString &FileName);
    // Copies the band named BandName to the output position, if it is found
    // within 300 rows of it; otherwise pastes nothing.
    void PasteBand(const QString &BandName);
    // Replaces VarName in the band just pasted by the value: text, a number,
    // Money, a date or a moment; null empties it. A cell that is the
    // placeholder alone becomes a number or date cell.
    void SetValue(const QString &VarName, const QVariant &Value);
    // Removes the rest of the template and hands the document to the sink
    // under the template's name, the subject and the time; returns the file.
    QString Show(const QString &subject = {});

    int CurrentLine() const { return m_currentLine; }
    int FirstBandLine() const { return m_firstBandLine; }
    int LastBandLine() const { return m_lastBandLine; }
    int MaxBandColumns() const { return m_maxBandColumns; }

    // Bands are looked for this many rows from the output position; Show
    // removes one more.
    static constexpr int BandWindow = 300;

    // Every report built afterwards reports its progress to a new object
    // from this factory (the program's progress window).
    using ProgressFactory = std::function<std::unique_ptr<ReportProgress>()>;
    static void setProgressFactory(ProgressFactory factory);

private:
    std::optional<std::pair<int, int>> findBand(const QString &name);
    XlsxReportSheet &sheet();

    DocumentSink *m_sink;
    std::unique_ptr<XlsxReportSheet> m_sheet;
    std::unique_ptr<ReportProgress> m_progress;
    QString m_templateName;
    QHash<QString, std::optional<std::pair<int, int>>> m_bands;   // by name, in template rows
    int m_currentLine = 1;
    int m_firstBandLine = 0;
    int m_lastBandLine = 0;
    int m_maxBandColumns = 0;
};
