/*
 * Draws a report chart on a white background. setChart stores the chart and asks for a repaint.
 * paintEvent writes the bold title and then either a grey note or one of two layouts in the space
 * left below it. drawRanked draws horizontal bars and drawTimeLine draws columns, and both scale
 * every value against the largest one, so a negative value draws as no bar.
 */
#include "reports/ui/bar_chart_view.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor BarColour(0x4a, 0x7e, 0xbb);

QString amount(double value)
{
    // Whole units with Russian digit grouping, so 1234567.4 shows as "1 234 567".
    return QLocale(QLocale::Russian).toString(value, 'f', 0);
}

} // namespace

BarChartView::BarChartView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("chart");
    // Automatic filling with a white Window colour keeps the background white whatever the style
    // paints.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void BarChartView::setChart(ReportChart chart)
{
    m_chart = std::move(chart);
    update();
}

void BarChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    // A long title takes a second line rather than losing its ends.
    QRect titleArea(8, 6, width() - 16, 2 * line + 4);
    // The union keeps the title area at least one line high and full width even for an empty
    // title, since the plot area below starts from its bottom.
    titleArea = painter.boundingRect(titleArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_chart.title)
                    .united(QRect(8, 6, width() - 16, line));
    painter.drawText(titleArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_chart.title);
    painter.setFont(font());
    const QRect area = rect().adjusted(8, titleArea.bottom() + 8, -8, -8);
    // Stopping here keeps max_element below from running when there is nothing to draw.
    if (m_chart.isEmpty()) {
        painter.setPen(Qt::gray);
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("Нет данных за период"));
        return;
    }
    const double top = *std::max_element(m_chart.values.begin(), m_chart.values.end());
    if (m_chart.bars == ReportChart::Bars::Horizontal)
        drawRanked(painter, area, top);
    else
        drawTimeLine(painter, area, top);
}

// One row per name: the name on the left, the bar, its amount at its end.
void BarChartView::drawRanked(QPainter &painter, const QRect &area, double top)
{
    const QFontMetrics metrics = fontMetrics();
    const int count = int(m_chart.labels.size());
    // Rows share the height equally but are capped at two text lines: 300 px for 3 rows with a 16
    // px font gives min(100, 32) = 32. max(count, 1) guards the division.
    const int rowHeight = std::min(area.height() / std::max(count, 1), metrics.height() * 2);
    const int labelWidth = std::min(area.width() * 2 / 5, 220);
    // The amount column is sized from the largest value, whose text is taken as the widest.
    const int amountWidth = metrics.horizontalAdvance(amount(top)) + 8;
    const int barSpace = std::max(area.width() - labelWidth - amountWidth - 8, 10);
    for (int i = 0; i < count; ++i) {
        const QRect row(area.left(), area.top() + i * rowHeight, area.width(), rowHeight);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(row.left(), row.top(), labelWidth - 6, row.height()), Qt::AlignRight | Qt::AlignVCenter,
                         metrics.elidedText(m_chart.labels[i], Qt::ElideRight, labelWidth - 6));
        const int length = top > 0 ? int(std::round(barSpace * std::max(m_chart.values[i], 0.0) / top)) : 0;
        const QRect bar(row.left() + labelWidth, row.top() + rowHeight / 6, std::max(length, 1), rowHeight * 2 / 3);
        painter.fillRect(bar, BarColour);
        painter.drawText(QRect(bar.right() + 4, row.top(), amountWidth, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         amount(m_chart.values[i]));
    }
}

// Columns over a base line, the highest amount at the top left, and as many
// labels under the columns as fit without overlapping.
void BarChartView::drawTimeLine(QPainter &painter, const QRect &area, double top)
{
    const QFontMetrics metrics = fontMetrics();
    const int count = int(m_chart.labels.size());
    // One text line is reserved above for the maximum caption and one below for the labels.
    const QRect plot = area.adjusted(0, metrics.height() + 4, 0, -(metrics.height() + 6));
    const double step = double(plot.width()) / count;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(area.left(), area.top(), area.width(), metrics.height()), Qt::AlignLeft,
                     QStringLiteral("макс. %1 руб.").arg(amount(top)));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    // The first label's width decides the spacing: 40 px + 8 over a 20 px step gives ceil(2.4) =
    // 3, so every third column is labelled, each label in a box three steps wide.
    const int labelEvery = std::max(1, int(std::ceil((metrics.horizontalAdvance(m_chart.labels.first()) + 8) / step)));
    for (int i = 0; i < count; ++i) {
        const int height = top > 0 ? int(std::round(plot.height() * std::max(m_chart.values[i], 0.0) / top)) : 0;
        const int left = plot.left() + int(i * step);
        // Columns fill three quarters of their step, which leaves a gap between them, and are at
        // least 1 px wide.
        const int barWidth = std::max(int(step * 0.75), 1);
        painter.fillRect(QRect(left, plot.bottom() - height, barWidth, height), BarColour);
        if (i % labelEvery == 0)
            painter.drawText(QRect(left, plot.bottom() + 3, int(step * labelEvery), metrics.height()), Qt::AlignLeft,
                             m_chart.labels[i]);
    }
}
