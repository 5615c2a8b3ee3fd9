#pragma once

#include <QList>
#include <QRect>

// Where the planner draws a day: the time bar on the left, one column per
// master at its own width, one row per slot, and each order as a block in
// its master's column. Two orders of one master that share minutes (booked
// after the "busy" question) stand side by side in the column, each in a
// lane of its own, so no block ever hides another.
class PlannerLayout
{
public:
    struct Block {
        int column;
        int startMinute;   // minutes since midnight
        int endMinute;
    };

    struct Geometry {
        int timeBarWidth = 0;
        int headerHeight = 0;
        int rowHeight = 0;
        int slotMinutes = 0;
        int firstSlot = 0;   // the slot of the top row, counted from midnight
        int rows = 0;
    };

    // The widths of the columns when the book fills `available` pixels: a
    // column the user sized (a width above 0) keeps it, the others share what
    // is left equally, none narrower than `minimum` (the book then scrolls).
    static QList<int> fillWidths(const QList<int> &sized, int available, int minimum);

    PlannerLayout() = default;
    PlannerLayout(const Geometry &geometry, const QList<int> &columnWidths, const QList<Block> &blocks);

    const Geometry &geometry() const { return m_geometry; }
    int columnCount() const { return int(m_columnLeft.size()); }
    // Left edge and width of a column, in the grid (after the time bar).
    int columnLeft(int column) const { return m_columnLeft[column]; }
    int columnWidth(int column) const { return m_columnWidth[column]; }
    // The whole grid, without the time bar and the header.
    int gridWidth() const { return m_gridWidth; }
    int gridHeight() const { return m_geometry.rows * m_geometry.rowHeight; }

    // The cell of a row (slot index from the top) in a column.
    QRect cell(int column, int row) const;
    // The column under a grid x, -1 outside every column; the row under a grid y, clamped.
    int columnAt(int x) const;
    int rowAt(int y) const;
    // The y of a moment of the day (minutes since midnight).
    int yOf(int minute) const;

    // The rectangle of each block, in the order given.
    const QList<QRect> &blocks() const { return m_blocks; }
    // The block drawn at a grid point, the last drawn first; -1 when none.
    int blockAt(const QPoint &point) const;

private:
    void placeBlocks(const QList<Block> &blocks);

    Geometry m_geometry;
    QList<int> m_columnLeft;
    QList<int> m_columnWidth;
    int m_gridWidth = 0;
    QList<QRect> m_blocks;
};
