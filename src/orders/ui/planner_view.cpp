/*
 * Draws one day's appointment book inside a scroll area: a header of master captions and a bar of
 * hours sit in the viewport margins, and the viewport paints the grid, the chosen cells, the order
 * blocks and the current-time line. relayout turns m_day into a PlannerLayout of row height,
 * column widths and block rectangles, and every painter and hit test reads its geometry from that
 * layout, shifted by the scroll bar values. Header and TimeBar keep their own copies of the scroll
 * offsets, refreshed in updateScrollBars and scrollContentsBy. Clicking an order clears the chosen
 * cells and choosing cells clears the selection; what the user did leaves through signals.
 */
#include "orders/ui/planner_view.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// The floor for any column width, both while a border is dragged and when relayout reads a width
// kept for the day.
constexpr int MinColumnWidth = 60;
// Masters sharing the width never get narrower than this: their blocks
// still show a client's name and time, and the book scrolls sideways instead.
constexpr int SharedColumnWidth = 150;
// The side of the state mark's square; a block's first line gives up this width plus padding so
// the caption never runs under the mark.
constexpr int MarkSize = 12;
// The width of the violet strip down an online order's left side; the block's text starts past it.
constexpr int OnlineEdge = 4;
constexpr int BorderGrip = 4;   // pixels either side of a column border that catch the mouse
constexpr int TextPadding = 4;

// Slot lines are faint, hour lines dark, column borders in between; Chosen has alpha 0x55 of 255,
// a tint laid over the page's base colour.
const QColor SlotLine(0xe4, 0xe7, 0xeb);
const QColor HourLine(0xa9, 0xb0, 0xb8);
const QColor ColumnLine(0xbd, 0xc3, 0xc9);
const QColor Chosen(0x33, 0x7a, 0xd6, 0x55);
const QColor NowLine(0xd3, 0x2f, 0x2f);

QFont hourFont(QFont font)
{
    // The hour stands out from its minutes (1.8 times their size), so the
    // eye finds 14:00 in a long column at once.
    font.setPointSizeF(font.pointSizeF() * 1.8);
    return font;
}

} // namespace

// The captions of the masters over their columns. A column's right border
// is dragged to a new width; the width is kept when the mouse is let go.
class PlannerView::Header : public QWidget
{
public:
    explicit Header(PlannerView *view)
        : QWidget(view)
        , m_view(view)
    {
        setObjectName("header");
        // Tracking lets mouseMoveEvent arrive with no button held, so the cursor turns into a
        // split arrow over a border before any press.
        setMouseTracking(true);
    }

    // Copied from the horizontal scroll bar in updateScrollBars and scrollContentsBy; painting and
    // borderAt subtract it from the layout's x.
    int offset = 0;   // horizontal scroll

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        const PlannerLayout &layout = m_view->m_layout;
        for (int c = 0; c < layout.columnCount(); ++c) {
            const QRect cell(layout.columnLeft(c) - offset, 0, layout.columnWidth(c), height());
            // Columns wholly left or right of the header are skipped.
            if (cell.right() < 0 || cell.left() > width())
                continue;
            painter.setPen(ColumnLine);
            // The border sits on the cell's last pixel, within a pixel of the x that borderAt
            // tests against.
            painter.drawLine(cell.topRight(), cell.bottomRight());
            painter.setPen(palette().buttonText().color());
            const QRect text = cell.adjusted(TextPadding, 0, -TextPadding, 0);
            painter.drawText(text, Qt::AlignCenter,
                             painter.fontMetrics().elidedText(m_view->m_day.columns[c].name, Qt::ElideRight,
                                                              text.width()));
        }
        painter.setPen(HourLine);
        // Separates the captions from the grid below.
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A press with any button on a border starts a drag; elsewhere m_dragged becomes -1 and
        // the moves only steer the cursor.
        m_dragged = borderAt(event->position().toPoint().x());
        m_dragStart = event->position().toPoint().x();
        if (m_dragged >= 0)
            m_startWidth = m_view->m_layout.columnWidth(m_dragged);
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        const int x = event->position().toPoint().x();
        if (m_dragged >= 0) {
            // The new width is the start width plus the distance moved, floored: start 150 and
            // press at x 300, then x 250 gives 100 and x 150 gives 0, raised to 60. setColumnWidth
            // relays out at once, so the grid follows the drag.
            m_view->setColumnWidth(m_dragged, std::max(MinColumnWidth, m_startWidth + x - m_dragStart));
            return;
        }
        setCursor(borderAt(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        // The drag ends whatever happens; the signal is sent only when the width really changed,
        // so a click on a border without moving sends nothing.
        const int column = std::exchange(m_dragged, -1);
        if (column >= 0 && m_view->m_layout.columnWidth(column) != m_startWidth)
            Q_EMIT m_view->columnResized(column, m_view->m_layout.columnWidth(column));
    }

private:
    // The column whose right border is under x, -1 when none.
    int borderAt(int x) const
    {
        const PlannerLayout &layout = m_view->m_layout;
        for (int c = 0; c < layout.columnCount(); ++c) {
            // The border in header coordinates; a band of BorderGrip pixels either side of it
            // counts, and the first column in order whose band holds x wins.
            const int border = layout.columnLeft(c) + layout.columnWidth(c) - offset;
            if (std::abs(x - border) <= BorderGrip)
                return c;
        }
        return -1;
    }

    PlannerView *m_view;
    int m_dragged = -1;
    int m_dragStart = 0;
    int m_startWidth = 0;
};

// The hours down the left: the hour large with its minutes small beside
// it, and the minutes of every other row small and right-aligned.
class PlannerView::TimeBar : public QWidget
{
public:
    explicit TimeBar(PlannerView *view)
        : QWidget(view)
        , m_view(view)
    {
        setObjectName("timeBar");
    }

    // Copied from the vertical scroll bar alongside the header's offset.
    int offset = 0;   // vertical scroll

    static int widthFor(const QFont &font)
    {
        // Room for two digits of the large hour font, two digits of the minute font and three
        // paddings.
        return QFontMetrics(hourFont(font)).horizontalAdvance(QStringLiteral("00"))
               + QFontMetrics(font).horizontalAdvance(QStringLiteral("00")) + 3 * TextPadding;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        const PlannerLayout &layout = m_view->m_layout;
        const PlannerLayout::Geometry &g = layout.geometry();
        const QFont minuteFont = font();
        const QFont big = hourFont(font());
        // The strip at the right edge where minutes are written and slot lines drawn.
        const int minutesWidth = QFontMetrics(minuteFont).horizontalAdvance(QStringLiteral("00")) + TextPadding;
        for (int row = 0; row < g.rows; ++row) {
            const int top = row * g.rowHeight - offset;
            // Rows below the bar are skipped, but a row up to one row above its top is still
            // drawn, so an hour's large digits, which can be taller than a row, are not cut off as
            // the row scrolls out.
            if (top > height() || top + g.rowHeight < -g.rowHeight)
                continue;
            // For example firstSlot 18, slotMinutes 30 and row 3 give minute 630, so 10:30: the
            // strip shows 30 and, being off the hour, no hour is drawn unless this is the first
            // row.
            const int minuteOfDay = (g.firstSlot + row) * g.slotMinutes;
            const int hour = minuteOfDay / 60 % 24, minute = minuteOfDay % 60;
            const bool onHour = minute == 0;
            painter.setPen(onHour ? HourLine : SlotLine);
            // Hour lines cross the whole bar; slot lines only the minutes strip.
            painter.drawLine(onHour ? 0 : width() - minutesWidth, top, width(), top);
            painter.setPen(palette().buttonText().color());
            painter.setFont(minuteFont);
            const QRect minutes(width() - minutesWidth, top + 1, minutesWidth - TextPadding, g.rowHeight);
            painter.drawText(minutes, Qt::AlignRight | Qt::AlignTop, QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0')));
            if (onHour || row == 0) {
                // The first row names its hour too, when the day opens between hours.
                painter.setFont(big);
                // The hour sits left of the minutes strip with a pixel's gap, as tall as the large
                // font, so it may reach below its row.
                const QRect hours(0, top, width() - minutesWidth - 1, QFontMetrics(big).height());
                painter.drawText(hours, Qt::AlignRight | Qt::AlignTop, QString::number(hour));
            }
        }
        painter.setPen(HourLine);
        // The right edge divides the hours from the grid.
        painter.drawLine(width() - 1, 0, width() - 1, height());
        // The current time's line starts here, so the eye finds it from the hours.
        if (const int now = m_view->nowLineY(); now >= 0) {
            painter.setPen(QPen(NowLine, 2));
            painter.drawLine(width() - minutesWidth, now, width(), now);
        }
    }

private:
    PlannerView *m_view;
};

PlannerView::PlannerView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_header(new Header(this))
    , m_timeBar(new TimeBar(this))
{
    setObjectName("planner");
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);
    // The system clock until setClock replaces it.
    m_clock = [] { return QDateTime::currentDateTime(); };
    // The current time's line moves on by itself through the day.
    auto *minute = new QTimer(this);
    // Every 30 seconds, so the line trails the real time by at most half a minute; it repaints
    // only while today is shown.
    minute->setInterval(30 * 1000);
    connect(minute, &QTimer::timeout, this, [this] {
        if (m_day.date == m_clock().date()) {
            viewport()->update();
            m_timeBar->update();
        }
    });
    minute->start();
    // Lays out the empty day so the margins, header and time bar have their places before the
    // first setDay.
    relayout();
}

void PlannerView::setClock(std::function<QDateTime()> clock)
{
    // Repaints the viewport so its line moves to the new clock's now.
    m_clock = std::move(clock);
    viewport()->update();
}

void PlannerView::setDay(const PlannerDay &day)
{
    const bool anotherDay = day.date != m_day.date;
    m_day = day;
    // The selection is kept only when an order with that key is in the new day; otherwise nothing
    // is selected.
    if (!m_day.item(m_selected))
        m_selected = 0;
    // Chosen cells survive while their column still exists in the new day.
    if (m_cells.column >= m_day.columns.size())
        m_cells = {};
    relayout();
    // Only a new page scrolls: a day read again after a change stays where the user looks.
    // Today's opens at the current time, any other day at its opening hour.
    if (anotherDay) {
        // Only today's page waits to scroll to now; scrollToNow does it at once if the viewport is
        // already tall enough, else resizeEvent retries.
        m_scrollToNow = m_day.date == m_clock().date();
        if (!m_scrollToNow)
            verticalScrollBar()->setValue(0);
        scrollToNow();
    }
}

int PlannerView::nowGridY() const
{
    const QDateTime now = m_clock();
    // The line shows only on today's page and only when the day has rows.
    if (m_day.date != now.date() || m_layout.geometry().rows == 0)
        return -1;
    const int y = m_layout.yOf(now.time().msecsSinceStartOfDay() / 60000);
    // Minutes since midnight go through the layout's yOf; any y outside 0..gridHeight gives -1.
    return y >= 0 && y <= m_layout.gridHeight() ? y : -1;
}

int PlannerView::nowLineY() const
{
    const int y = nowGridY();
    // Shifted by the vertical scroll; a line scrolled above the top comes out negative and the
    // time bar then skips it.
    return y < 0 ? -1 : y - verticalScrollBar()->value();
}

void PlannerView::scrollToNow()
{
    // Before the page has its size the scroll range is not known yet; the
    // first real size scrolls instead.
    if (!m_scrollToNow || viewport()->height() < 2 * m_layout.geometry().rowHeight)
        return;
    // Cleared before scrolling, so it scrolls once per new day and later resizes leave the user's
    // scroll alone.
    m_scrollToNow = false;
    const int y = nowGridY();
    if (y >= 0)
        verticalScrollBar()->setValue(y - viewport()->height() / 3);
}

void PlannerView::selectOrder(qint64 kod)
{
    // An unknown key or 0 clears the selection; the chosen cells then stay.
    m_selected = m_day.item(kod) ? kod : 0;
    if (m_selected)
        m_cells = {};   // the time chosen for it is taken now
    viewport()->update();
}

QWidget *PlannerView::header() const
{
    return m_header;
}

QTime PlannerView::chosenStart() const
{
    // Rows count from the day's first slot, so the row index is shifted by firstSlot; with no
    // cells chosen first is 0, the start of the first row.
    return m_day.slotStart(m_day.firstSlot + m_cells.first);
}

QTime PlannerView::chosenEnd() const
{
    // The last row of the day ends at midnight at the latest.
    const QTime end = m_day.slotStart(m_day.firstSlot + m_cells.end);
    // The end is the start of the slot after the last chosen row; when that is invalid or not
    // after the start, 23:59 is used.
    return end.isValid() && end > chosenStart() ? end : QTime(23, 59);
}

QRect PlannerView::cellRect(int column, int row) const
{
    // From grid to viewport coordinates by subtracting both scroll values.
    return m_layout.cell(column, row).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

QRect PlannerView::orderRect(qint64 kod) const
{
    // Items and layout blocks share an index, since relayout appends one block per item in order;
    // a key not found, such as 0, gives an empty rect.
    for (int i = 0; i < m_day.items.size(); ++i)
        if (m_day.items[i].kod == kod)
            return m_layout.blocks()[i].translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    return {};
}

QString PlannerView::orderText(const PlannerItem &item)
{
    // The caption, each extra line, a services line when there are services, and a closing line
    // for an online booking, one per line.
    QStringList text = QStringList{item.caption} + item.lines;
    if (!item.services.isEmpty())
        text << QStringLiteral("Услуги: ") + item.services.join(QStringLiteral(", "));
    if (item.online)
        text << QStringLiteral("Онлайн-запись");
    return text.join('\n');
}

QString PlannerView::hintAt(const QPoint &viewportPos) const
{
    const int i = itemAt(viewportPos);
    // The same text as the tooltip, left as plain text.
    return i >= 0 ? orderText(m_day.items[i]) : QString();
}

QStringList PlannerView::blockLines(const PlannerItem &item, const QFontMetrics &metrics, int width, int lineCount)
{
    const auto fit = [&](const QString &text, int room) { return metrics.elidedText(text, Qt::ElideRight, room); };
    // The first line leaves room for the state's mark.
    QStringList lines{fit(item.caption, width - MarkSize - TextPadding)};
    if (lineCount < 2)
        return lines;
    // Start and end joined by an en dash.
    const QString time = item.start.toString(u"HH:mm") + QChar(0x2013) + item.end.toString(u"HH:mm");
    QStringList services;
    for (const QString &name : item.services)
        services << (metrics.horizontalAdvance(name) <= width ? name : Planner::shortServiceName(name));
    if (lineCount == 2) {
        const QString rest = services.join(QStringLiteral(", "));
        // Two lines: the time and the services share the second, elided as a whole.
        lines << fit(rest.isEmpty() ? time : time + QStringLiteral("  ") + rest, width);
        return lines;
    }
    lines << time;
    const int room = lineCount - 2;
    for (int i = 0; i < services.size(); ++i) {
        // With room r for services, the first r-1 get a line each and the last line takes the
        // rest: lineCount 4 and services A, B, C, D give room 2, so A, then "B, C, D" elided.
        if (i == room - 1 && services.size() > room) {
            lines << fit(services.mid(i).join(QStringLiteral(", ")), width);
            break;
        }
        lines << fit(services[i], width);
    }
    return lines;
}

PlannerView::Mark PlannerView::markOf(BookState state)
{
    switch (state) {
    // Settled falls through to Done after the switch, as does any value the switch does not list.
    case BookState::Booked: return Mark::Open;
    case BookState::InWork: return Mark::Working;
    case BookState::ExecutedOwed: return Mark::Owed;
    case BookState::ExecutedSettled: break;
    }
    return Mark::Done;
}

QColor PlannerView::fillOf(BookState state)
{
    // The book's colours of old, softened so black text reads on every one of them.
    switch (state) {
    case BookState::Booked: return QColor(0xA6, 0xCA, 0xF0);
    case BookState::InWork: return QColor(0x9C, 0xEB, 0x9C);
    case BookState::ExecutedOwed: return QColor(0xF7, 0xA1, 0xA1);
    case BookState::ExecutedSettled: break;
    }
    return QColor(Qt::white);
}

void PlannerView::relayout()
{
    const QFontMetrics metrics(font());
    PlannerLayout::Geometry g;
    // At least 1 minute per slot.
    g.slotMinutes = std::max(1, m_day.slotMinutes);
    g.firstSlot = m_day.firstSlot;
    // A day whose last slot comes before its first has no rows.
    g.rows = std::max(0, m_day.lastSlot - m_day.firstSlot + 1);
    // A row holds a line of text; an hour holds at least four, so an hour's
    // order shows its client, number, time and state even with long slots.
    const int line = metrics.height();
    // A row is a text line plus 8 pixels, or 4.5 lines per hour's share when larger: with 16 pixel
    // lines, 15 minute slots give max(24, 18) = 24, 30 minute slots 36 and 60 minute slots 72.
    g.rowHeight = std::max(line + 8, int(std::ceil(4.5 * line * g.slotMinutes / 60.0)));
    g.timeBarWidth = TimeBar::widthFor(font());
    g.headerHeight = line + 14;

    // The masters share the page's width; one dragged to a width keeps it.
    if (viewportMargins() != QMargins(g.timeBarWidth, g.headerHeight, 0, 0))
        setViewportMargins(g.timeBarWidth, g.headerHeight, 0, 0);
    QList<int> sized;
    sized.reserve(m_day.columns.size());
    for (const PlannerColumn &column : m_day.columns)
        sized.append(column.sized ? std::max(MinColumnWidth, column.width) : 0);
    // The viewport's width is read after the margins are set, so columns share what the time bar
    // leaves.
    const QList<int> widths = PlannerLayout::fillWidths(sized, viewport()->width(), SharedColumnWidth);
    QList<PlannerLayout::Block> blocks;
    blocks.reserve(m_day.items.size());
    for (const PlannerItem &item : m_day.items)
        blocks.append({item.column, item.start.msecsSinceStartOfDay() / 60000, item.end.msecsSinceStartOfDay() / 60000});
    m_layout = PlannerLayout(g, widths, blocks);

    // Scroll ranges and the header and time bar places depend on the new grid size.
    updateScrollBars();
    viewport()->update();
    m_header->update();
    m_timeBar->update();
}

void PlannerView::setColumnWidth(int column, int width)
{
    // Kept only in this copy of the day; the next setDay takes widths from the day it is given.
    m_day.columns[column].width = width;
    m_day.columns[column].sized = true;
    relayout();
}

void PlannerView::updateScrollBars()
{
    const QSize page = viewport()->size();
    // The range is what the grid exceeds the page by: a grid 1200 tall in a 500 pixel page scrolls
    // 0 to 700, and one that fits does not scroll.
    horizontalScrollBar()->setRange(0, std::max(0, m_layout.gridWidth() - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, m_layout.gridHeight() - page.height()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(m_layout.geometry().rowHeight);
    const QRect area = contentsRect();
    const PlannerLayout::Geometry &g = m_layout.geometry();
    // The header sits above the viewport right of the time bar, the time bar left of the viewport
    // below the header.
    m_header->setGeometry(area.left() + g.timeBarWidth, area.top(), page.width(), g.headerHeight);
    m_timeBar->setGeometry(area.left(), area.top() + g.headerHeight, g.timeBarWidth, page.height());
    // Offsets are read again because a new range may have moved the scroll values.
    m_header->offset = horizontalScrollBar()->value();
    m_timeBar->offset = verticalScrollBar()->value();
}

void PlannerView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width reshares the columns, and a real size may now let a waiting scroll to now
    // happen.
    relayout();
    scrollToNow();
}

void PlannerView::scrollContentsBy(int, int)
{
    // Nothing is moved by dx and dy; all three parts repaint from the scroll bar values.
    m_header->offset = horizontalScrollBar()->value();
    m_timeBar->offset = verticalScrollBar()->value();
    viewport()->update();
    m_header->update();
    m_timeBar->update();
}

void PlannerView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The margins' widgets take the same font, and row height, header height and time bar
        // width all come from font metrics.
        m_header->setFont(font());
        m_timeBar->setFont(font());
        relayout();
    }
}

QPoint PlannerView::toGrid(const QPoint &viewportPos) const
{
    return viewportPos + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

int PlannerView::itemAt(const QPoint &viewportPos) const
{
    return m_layout.blockAt(toGrid(viewportPos));
}

void PlannerView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    painter.fillRect(dirty, palette().base());
    // Everything below is drawn in grid coordinates; visible is the dirty area in the same
    // coordinates.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRect visible = dirty.translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const PlannerLayout::Geometry &g = m_layout.geometry();
    const int gridWidth = m_layout.gridWidth(), gridHeight = m_layout.gridHeight();
    // Where the day ends to the right and below, the window shows through.
    painter.fillRect(QRect(gridWidth, 0, std::max(0, visible.right() - gridWidth + 1), visible.bottom() + 1),
                     palette().window());
    painter.fillRect(QRect(0, gridHeight, gridWidth, std::max(0, visible.bottom() - gridHeight + 1)),
                     palette().window());

    if (!m_cells.isEmpty()) {
        const QRect first = m_layout.cell(m_cells.column, m_cells.first);
        // The chosen rows first..end-1 form one rectangle, drawn before the lines and blocks so
        // those stay on top: first 2 and end 5 tint rows 2 to 4.
        painter.fillRect(first.united(m_layout.cell(m_cells.column, m_cells.end - 1)), Chosen);
    }
    const int firstRow = std::max(0, visible.top() / std::max(1, g.rowHeight));
    // Only rows overlapping the dirty area get lines: row height 24 and visible y 100..300 draw
    // rows 4 to 13, capped at the day's rows.
    const int lastRow = std::min(g.rows, visible.bottom() / std::max(1, g.rowHeight) + 2);
    for (int row = firstRow; row < lastRow; ++row) {
        // The same on-hour test as the time bar, so grid and hours get the same dark lines.
        const bool onHour = (g.firstSlot + row) * g.slotMinutes % 60 == 0;
        painter.setPen(onHour ? HourLine : SlotLine);
        painter.drawLine(0, row * g.rowHeight, gridWidth, row * g.rowHeight);
    }
    painter.setPen(ColumnLine);
    for (int c = 0; c < m_layout.columnCount(); ++c) {
        const int x = m_layout.columnLeft(c) + m_layout.columnWidth(c) - 1;
        painter.drawLine(x, 0, x, gridHeight);
    }
    painter.drawLine(0, gridHeight, gridWidth, gridHeight);

    for (int i = 0; i < m_day.items.size(); ++i) {
        const QRect &rect = m_layout.blocks()[i];
        // Empty block rects are never drawn.
        if (!rect.isEmpty() && rect.intersects(visible))
            paintBlock(painter, m_day.items[i], rect);
    }

    // Drawn last, over the blocks, with a dot centred on the grid's left edge so its right half
    // shows.
    if (const int now = nowGridY(); now >= 0) {
        painter.setPen(QPen(NowLine, 2));
        painter.drawLine(0, now, gridWidth, now);
        painter.setBrush(NowLine);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(0, now), 5, 5);
    }
}

void PlannerView::paintBlock(QPainter &painter, const PlannerItem &item, const QRect &cell) const
{
    // The inset leaves a gap to the column border, wider on the right where the border line sits.
    const QRect rect = cell.adjusted(1, 1, -2, -1);
    const QColor fill = fillOf(item.state);
    const bool selected = item.kod == m_selected;
    painter.fillRect(rect, fill);
    if (item.state == BookState::ExecutedOwed)   // hatched, so it shows as owed in grey print too
        painter.fillRect(rect, QBrush(fill.darker(115), Qt::BDiagPattern));
    // A pre-booking is not sure yet: its border is dashed.
    QPen border(selected ? QColor(Qt::black) : fill.darker(item.state == BookState::ExecutedSettled ? 140 : 170),
                selected ? 2 : 1, item.state == BookState::Booked && !selected ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    // Shrunk by a pixel so a one pixel pen stays inside the filled rect.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    // A booking the client made on the salon's page: a violet edge.
    if (item.online)
        painter.fillRect(QRect(rect.left(), rect.top(), OnlineEdge, rect.height()), QColor(0x8E, 0x44, 0xAD));

    painter.save();
    const QRect text = rect.adjusted(TextPadding + (item.online ? OnlineEdge : 0), 2, -TextPadding, -2);
    // Text that overruns is cut at the block's edge.
    painter.setClipRect(rect);
    const QFontMetrics metrics(font());
    // As many whole lines as the text area holds, at least one: 60 pixels with 16 pixel lines
    // holds 3.
    const int lineCount = std::max(1, text.height() / metrics.height());
    const QStringList lines = blockLines(item, metrics, text.width(), lineCount);
    QFont bold = font();
    bold.setBold(true);
    int y = text.top();
    for (int i = 0; i < lines.size(); ++i) {
        painter.setFont(i == 0 ? bold : font());
        // The time line is dark grey, the rest black.
        painter.setPen(i == 1 ? QColor(0x30, 0x30, 0x30) : QColor(Qt::black));
        // The caption is elided again with bold metrics, since blockLines measured it in the
        // regular font and bold runs wider.
        painter.drawText(QRect(text.left(), y, text.width(), metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                         i == 0 ? QFontMetrics(bold).elidedText(lines[i], Qt::ElideRight,
                                                                text.width() - MarkSize - TextPadding)
                                : lines[i]);
        y += metrics.height();
    }
    painter.restore();
    // The mark is centred on the first line's height and right-aligned in the text area.
    const int markTop = text.top() + std::max(0, (metrics.height() - MarkSize) / 2);
    paintMark(painter, markOf(item.state), QRect(text.right() - MarkSize + 1, markTop, MarkSize, MarkSize));
}

void PlannerView::paintMark(QPainter &painter, Mark mark, const QRect &box) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset a pixel so the 1.6 pixel pen stays within the box.
    const QRectF r = QRectF(box).adjusted(1, 1, -1, -1);
    QPen pen(QColor(0x20, 0x20, 0x20), 1.6);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (mark) {
    case Mark::Open:   // an empty ring: a place kept
        painter.drawEllipse(r);
        break;
    case Mark::Working: {   // the "play" triangle: the work is going on
        QPainterPath path;
        path.moveTo(r.left() + 1, r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.left() + 1, r.bottom());
        path.closeSubpath();
        // Filled rather than stroked, so it reads as a solid play sign.
        painter.fillPath(path, pen.color());
        break;
    }
    case Mark::Owed:   // a filled disc with an exclamation: money to take
        painter.setBrush(pen.color());
        painter.drawEllipse(r);
        painter.setPen(QPen(Qt::white, 1.6));
        // A white bar from near the top to just below the centre, then a dot near the bottom.
        painter.drawLine(QPointF(r.center().x(), r.top() + 2.5), QPointF(r.center().x(), r.center().y() + 1));
        painter.drawPoint(QPointF(r.center().x(), r.bottom() - 2));
        break;
    case Mark::Done: {   // a tick: done and paid
        QPainterPath path;
        path.moveTo(r.left(), r.center().y());
        path.lineTo(r.left() + r.width() * 0.4, r.bottom());
        path.lineTo(r.right(), r.top());
        // An open path stroked at 2 pixels, heavier than the other marks.
        painter.setPen(QPen(pen.color(), 2));
        painter.drawPath(path);
        break;
    }
    }
    painter.restore();
}

bool PlannerView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int i = itemAt(help->pos());
        // The hint is the order's text as it is: a name with "<" in it is not markup.
        if (i >= 0)
            QToolTip::showText(help->globalPos(),
                               Qt::convertFromPlainText(orderText(m_day.items[i]), Qt::WhiteSpaceNoWrap), viewport(),
                               m_layout.blocks()[i].translated(-horizontalScrollBar()->value(),
                                                              -verticalScrollBar()->value()));
        else
            QToolTip::hideText();
        // Handled in every case, so no other tooltip shows over free cells.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void PlannerView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int i = itemAt(pos);
    if (i >= 0) {
        // Any button on an order selects it and drops the chosen cells; a right button also asks
        // for its menu.
        m_selected = m_day.items[i].kod;
        m_cells = {};
        viewport()->update();
        if (event->button() == Qt::RightButton)
            Q_EMIT orderMenuRequested(m_selected, event->globalPosition().toPoint());
        return;
    }
    // Empty cells are chosen with the left button only.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint grid = toGrid(pos);
    const int column = m_layout.columnAt(grid.x());
    // Presses outside every column or below the last row choose nothing.
    if (column < 0 || grid.y() >= m_layout.gridHeight())
        return;
    m_selected = 0;
    m_anchorRow = m_layout.rowAt(grid.y());
    // A drag starts as one row in the pressed column.
    m_cells = {column, m_anchorRow, m_anchorRow + 1};
    viewport()->update();
}

void PlannerView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_anchorRow < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const int row = m_layout.rowAt(toGrid(event->position().toPoint()).y());
    // The range spans anchor and pointer either way, in the same column: anchor 5 and pointer row
    // 2 give first 2, end 6, so rows 2 to 5.
    m_cells.first = std::min(row, m_anchorRow);
    m_cells.end = std::max(row, m_anchorRow) + 1;
    viewport()->update();
}

void PlannerView::mouseReleaseEvent(QMouseEvent *event)
{
    // Resetting the anchor ends the drag; only a drag started on empty cells sends cellsChosen.
    if (event->button() != Qt::LeftButton || std::exchange(m_anchorRow, -1) < 0)
        return;
    Q_EMIT cellsChosen(event->globalPosition().toPoint());
}

void PlannerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int i = itemAt(event->position().toPoint());
    if (i >= 0 && event->button() == Qt::LeftButton)
        Q_EMIT orderActivated(m_day.items[i].kod);
    else
        mousePressEvent(event);
}

void PlannerView::keyPressEvent(QKeyEvent *event)
{
    // Computed before the switch; the menu key opens the menu at the order's centre.
    const QRect order = orderRect(m_selected);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected)
            Q_EMIT orderActivated(m_selected);
        else if (!m_cells.isEmpty())
            Q_EMIT cellsChosen(viewport()->mapToGlobal(cellRect(m_cells.column, m_cells.end - 1).center()));
        return;
    case Qt::Key_Menu:
        if (m_selected)
            Q_EMIT orderMenuRequested(m_selected, viewport()->mapToGlobal(order.center()));
        return;
    default:
        // Other keys go to the scroll area, which scrolls with them.
        QAbstractScrollArea::keyPressEvent(event);
    }
}
