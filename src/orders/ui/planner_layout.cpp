/*
 * Computes the planner's pixel geometry once, in the constructor: column left edges as a running
 * sum of the widths, then a rectangle for each block, so later queries are plain lookups. All
 * coordinates are grid coordinates, measured from the grid's top-left corner after the time bar
 * and the header. Block placement sorts the blocks by column and time, groups the overlapping ones
 * into clusters, and splits the column width among the lanes each cluster needs.
 */
#include "orders/ui/planner_layout.h"

#include <algorithm>
#include <tuple>

PlannerLayout::PlannerLayout(const Geometry &geometry, const QList<int> &columnWidths, const QList<Block> &blocks)
    : m_geometry(geometry)
    , m_columnWidth(columnWidths)
{
    m_columnLeft.reserve(columnWidths.size());
    // Widths 100, 80 and 120 give left edges 0, 100 and 180, and a grid width of 300.
    for (const int width : columnWidths) {
        m_columnLeft.append(m_gridWidth);
        m_gridWidth += width;
    }
    placeBlocks(blocks);
}

QList<int> PlannerLayout::fillWidths(const QList<int> &sized, int available, int minimum)
{
    // Example: sized {150, 0, 0}, available 401, minimum 50. Fixed is 150, left is 251, share is
    // 125 and spare is 1, so the widths come out 150, 126, 125, totalling 401.
    int fixed = 0, sharing = 0;
    for (const int width : sized) {
        if (width > 0)
            fixed += width;
        else
            ++sharing;
    }
    // If the fixed widths exceed what is available, nothing is left and the sharing columns fall
    // back to minimum.
    const int left = std::max(0, available - fixed);
    const int share = sharing ? left / sharing : 0;
    // The pixels a division leaves over go one each to the first columns, so
    // the columns end exactly at the window's edge.
    int spare = share >= minimum ? left - share * sharing : 0;
    QList<int> widths;
    widths.reserve(sized.size());
    for (const int width : sized) {
        if (width > 0) {
            widths.append(width);
            continue;
        }
        // After the extra pixels are handed out, spare goes negative and adds nothing more.
        widths.append(std::max(minimum, share) + (spare > 0 ? 1 : 0));
        --spare;
    }
    return widths;
}

QRect PlannerLayout::cell(int column, int row) const
{
    // Precondition: column is in range; row is not clamped, so a row past the last one yields a
    // rectangle below the grid.
    return {m_columnLeft[column], row * m_geometry.rowHeight, m_columnWidth[column], m_geometry.rowHeight};
}

int PlannerLayout::columnAt(int x) const
{
    if (x < 0 || x >= m_gridWidth)
        return -1;
    // upper_bound finds the first left edge beyond x, and the column before it holds x: with left
    // edges 0, 100, 180, x = 150 lands at index 2, giving column 1.
    const auto after = std::upper_bound(m_columnLeft.begin(), m_columnLeft.end(), x);
    return int(after - m_columnLeft.begin()) - 1;
}

int PlannerLayout::rowAt(int y) const
{
    // With no rows, the clamp's upper bound would fall below its lower bound, so 0 is returned
    // first.
    if (m_geometry.rows == 0)
        return 0;
    return std::clamp(y / std::max(1, m_geometry.rowHeight), 0, m_geometry.rows - 1);
}

int PlannerLayout::yOf(int minute) const
{
    // top is the minute of the grid's first row. With firstSlot 18, slotMinutes 30 and rowHeight
    // 24, top is 540, and minute 600 maps to 60 * 24 / 30 = 48; earlier minutes give a negative y.
    const int top = m_geometry.firstSlot * m_geometry.slotMinutes;
    return (minute - top) * m_geometry.rowHeight / std::max(1, m_geometry.slotMinutes);
}

int PlannerLayout::blockAt(const QPoint &point) const
{
    // The search runs from the last index, so the later of two overlapping rectangles wins; blocks
    // that were skipped keep an empty QRect and never contain a point.
    for (int i = int(m_blocks.size()) - 1; i >= 0; --i)
        if (m_blocks[i].contains(point))
            return i;
    return -1;
}

void PlannerLayout::placeBlocks(const QList<Block> &blocks)
{
    struct Span {
        int index, column, top, bottom;
    };
    // A block of no length still gets room for a line of text, and lanes are
    // decided on what is drawn, not on the minutes, so it cannot cover a neighbour.
    const int shortest = std::max(m_geometry.rowHeight / 2, 12);
    QList<Span> spans;
    spans.reserve(blocks.size());
    for (int i = 0; i < blocks.size(); ++i) {
        const Block &b = blocks[i];
        if (b.column < 0 || b.column >= m_columnLeft.size())
            continue;   // a master without a column that day: the block is not drawn
        const int top = yOf(b.startMinute);
        spans.append({i, b.column, top, std::max(yOf(b.endMinute), top + shortest)});
    }
    // Each column's blocks are sorted by top and then by bottom; the index breaks ties, so the
    // lanes come out the same on every layout.
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
        return std::tie(a.column, a.top, a.bottom, a.index) < std::tie(b.column, b.top, b.bottom, b.index);
    });

    // m_blocks has one entry for every input block, so its indexes match the input; skipped blocks
    // stay empty rectangles.
    m_blocks = QList<QRect>(blocks.size());
    QList<int> laneOf(blocks.size());
    QList<int> laneBottoms;
    for (int first = 0; first < spans.size();) {
        // A cluster: blocks of one column joined by shared rows, directly or through each other.
        int last = first;
        int clusterBottom = spans[first].bottom;
        laneBottoms.clear();
        // A cluster grows while the next span is in the same column and starts above the lowest
        // bottom so far; a block that starts exactly where the others end opens a new cluster.
        for (; last < spans.size() && spans[last].column == spans[first].column
               && (last == first || spans[last].top < clusterBottom);
             ++last) {
            const Span &s = spans[last];
            // The first lane whose last block ends at or above this top is reused, and otherwise a
            // new lane is added. For A 0–50, B 20–60 and C 55–80, A gets lane 0, B lane 1 and C
            // lane 0 again, so the cluster has 2 lanes and each block takes half the width.
            auto lane = std::find_if(laneBottoms.begin(), laneBottoms.end(), [&](int bottom) { return bottom <= s.top; });
            if (lane == laneBottoms.end())
                lane = laneBottoms.insert(laneBottoms.end(), 0);
            *lane = s.bottom;
            laneOf[s.index] = int(lane - laneBottoms.begin());
            clusterBottom = std::max(clusterBottom, s.bottom);
        }
        const int lanes = int(laneBottoms.size());
        for (int k = first; k < last; ++k) {
            const Span &s = spans[k];
            const int left = m_columnLeft[s.column], width = m_columnWidth[s.column];
            const int lane = laneOf[s.index];
            // The edges are computed, not the widths, so the lanes tile the column exactly: with a
            // width of 101 and 2 lanes, the lanes span 0–50 and 50–101.
            const int x0 = left + width * lane / lanes, x1 = left + width * (lane + 1) / lanes;
            m_blocks[s.index] = QRect(x0, s.top, x1 - x0, s.bottom - s.top);
        }
        first = last;
    }
}
