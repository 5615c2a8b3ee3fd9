#pragma once

#include "core/reports/document_sink.h"
#include "reports/report_chart.h"

class OoxmlPackage;

// Adds `chart` to a finished workbook: its figures on a hidden sheet of their
// own, "Диаграмма", and a bar chart drawn from them under the table of the
// first sheet, inside what prints. An empty chart adds nothing.
void addChartToWorkbook(OoxmlPackage &workbook, const ReportChart &chart);

// Hands every document on to `target` with the chart added, so a report
// printed through TA7Rep gets its chart whichever sink it goes to.
class ChartDocumentSink : public DocumentSink
{
public:
    ChartDocumentSink(DocumentSink &target, ReportChart chart) : m_target(target), m_chart(std::move(chart)) {}
    QString show(const OoxmlPackage &document, const QString &fileName) override;
    void open(const QString &filePath) override { m_target.open(filePath); }
    QString folder() const override { return m_target.folder(); }

private:
    DocumentSink &m_target;
    ReportChart m_chart;
};
