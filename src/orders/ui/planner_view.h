#pragma once

#include "orders/planner_day.h"
#include "orders/ui/planner_layout.h"

#include <QAbstractScrollArea>
#include <QDateTime>

#include <functional>

// The appointment book of one day, as the salon looks at it all day: the
// hours down the left, a column per master on shift whose width the user
// drags on its caption, and every order as a block in its master's column,
// coloured by its state. It only draws the day it is given and says what the
// user did; the journal decides what follows.
//
// Dragging over empty cells of a column chooses a time (the booking menu
// opens when the mouse is let go); a click selects an order, a right click
// asks for its menu, a double click or Enter asks to edit it. Pointing at an
// order shows its whole text. The masters' columns fill the width unless a
// column was dragged to its own width for that day; on today's page a line
// marks the current time, and the page opens scrolled to it.
class PlannerView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Empty cells chosen in one column: rows first..end-1, counted from the top row.
    struct Cells {
        int column = -1;
        int first = 0;
        int end = 0;
        bool isEmpty() const { return column < 0 || end <= first; }
    };

    explicit PlannerView(QWidget *parent = nullptr);

    // Shows a day; the order selected before stays selected when it is still there.
    void setDay(const PlannerDay &day);
    const PlannerDay &day() const { return m_day; }
    const PlannerLayout &plannerLayout() const { return m_layout; }

    // The selected order's key, 0 when none.
    qint64 selectedOrder() const { return m_selected; }
    void selectOrder(qint64 kod);
    const Cells &chosenCells() const { return m_cells; }
    // The moments the chosen cells begin and end.
    QTime chosenStart() const;
    QTime chosenEnd() const;

    // Where a cell and an order are drawn in the viewport, as it is scrolled now.
    QRect cellRect(int column, int row) const;
    QRect orderRect(qint64 kod) const;
    // The captions of the masters, whose borders resize the columns.
    QWidget *header() const;
    // The full text of an order, as its hint shows it.
    static QString orderText(const PlannerItem &item);
    // The hint shown when the pointer rests at a point of the viewport: the
    // full text of the order there, empty over free cells.
    QString hintAt(const QPoint &viewportPos) const;

    // What a block shows at a glance, top to bottom in `lineCount` lines of
    // `width` pixels: the client, the time, then the services (each by its
    // full name when it fits, else its short one; what does not fit on its
    // own line shares the last one). A block of one line shows the client.
    static QStringList blockLines(const PlannerItem &item, const QFontMetrics &metrics, int width, int lineCount);
    // The small mark of a state in a block's corner, so the state reads
    // without its colour (in print, or for a colour-blind eye).
    enum class Mark { Open, Working, Owed, Done };
    static Mark markOf(BookState state);
    // The flat fill of a state; an owed order is hatched over it too.
    static QColor fillOf(BookState state);

    // Where the current time's line is drawn in the viewport, -1 when the
    // day shown is not today or the moment lies outside its rows.
    int nowLineY() const;
    // The clock the book reads "now" from; tests set their own.
    void setClock(std::function<QDateTime()> clock);

Q_SIGNALS:
    // Empty cells were chosen and the mouse let go (or Enter pressed on them).
    void cellsChosen(const QPoint &globalPos);
    void orderMenuRequested(qint64 kod, const QPoint &globalPos);
    void orderActivated(qint64 kod);
    // The user has finished dragging a column to a new width.
    void columnResized(int column, int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Header;
    class TimeBar;

    void relayout();
    void updateScrollBars();
    QPoint toGrid(const QPoint &viewportPos) const;
    int itemAt(const QPoint &viewportPos) const;   // index into m_day.items, -1 when none
    void setColumnWidth(int column, int width);    // while a border is dragged
    void paintBlock(QPainter &painter, const PlannerItem &item, const QRect &rect) const;
    void paintMark(QPainter &painter, Mark mark, const QRect &box) const;
    int nowGridY() const;
    // Opening today's page, the current time stands a third of the way down.
    void scrollToNow();

    PlannerDay m_day;
    PlannerLayout m_layout;
    Header *m_header;
    TimeBar *m_timeBar;
    qint64 m_selected = 0;
    Cells m_cells;
    int m_anchorRow = -1;   // the row a drag over empty cells started on; -1 when not dragging
    std::function<QDateTime()> m_clock;
    bool m_scrollToNow = false;   // a new day was shown and waits for its size to scroll to now
};
