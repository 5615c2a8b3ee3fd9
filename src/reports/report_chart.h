#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A bar chart that sums up a report for a manager at a glance: one bar per
// label, in order. The window draws it beside the grid and the printed
// workbook carries it as a native chart.
struct ReportChart {
    enum class Bars {
        Horizontal,   // ranked names, the largest on top
        Vertical,     // a time line, left to right
    };

    QString title;
    QString valueTitle;   // what a bar measures: "Сумма, руб.", "Заказов"
    Bars bars = Bars::Horizontal;
    QStringList labels;
    QList<double> values;

    bool isEmpty() const { return labels.isEmpty(); }
};
