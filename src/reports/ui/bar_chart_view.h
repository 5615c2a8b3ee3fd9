#pragma once

#include "reports/report_chart.h"

#include <QWidget>

// Draws a report's chart: ranked names as horizontal bars, the largest on
// top; a time line as columns left to right, labelled as far as they fit.
class BarChartView : public QWidget
{
public:
    explicit BarChartView(QWidget *parent = nullptr);

    void setChart(ReportChart chart);
    const ReportChart &chart() const { return m_chart; }

    QSize sizeHint() const override { return {420, 360}; }
    QSize minimumSizeHint() const override { return {240, 200}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawRanked(class QPainter &painter, const QRect &area, double top);
    void drawTimeLine(QPainter &painter, const QRect &area, double top);

    ReportChart m_chart;
};
