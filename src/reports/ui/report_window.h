#pragma once

#include "core/ui/journal_window.h"
#include "reports/management_reports.h"

#include <functional>

class BarChartView;
class ReportFiguresPanel;

// A management report on screen: its period and filters on top, the grid
// with its column sums, the figures under it and the chart beside it.
// "Печать" prints the rows on screen with the chart.
class TfmOtchet : public JournalWindow
{
    Q_OBJECT
public:
    TfmOtchet(TDM &dm, const ManagementReport &report, QWidget *parent = nullptr);

    const ManagementReport &report() const { return m_report; }
    BarChartView *chart() const { return m_chart; }
    // The labelled figures under the grid; null for a report that shows only its column sums.
    ReportFiguresPanel *figuresPanel() const { return m_figures; }
    // The figures as shown, by their keys.
    QString figure(const QString &key) const;

    // The current value of a filter by its name; null when it lets every row through.
    QVariant filter(const QString &name) const;

    // A command of the grid's context menu on the current row (its dataset
    // row); with no rows it does nothing.
    void addRowCommand(const QString &caption, const char *name, std::function<void(int row)> action);

protected:
    QString datasetName() const override { return m_report.dataset; }
    DatasetParams params() const override;
    void printJournal() override;

private:
    void addFilter(const ReportFilter &filter);
    void showSummary();

    const ManagementReport &m_report;
    BarChartView *m_chart;
    ReportFiguresPanel *m_figures = nullptr;
    QList<ReportFigure> m_shown;
    // Each filter's current value, null when it lets every row through.
    QList<std::pair<QString, std::function<QVariant()>>> m_filters;
};
