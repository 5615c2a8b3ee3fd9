/*
 * Tests PlannerLayout, which turns bookings (a column index plus start and end minutes) into pixel
 * rectangles on a grid of columns and time rows. A parameterised suite compares each case's placed
 * rectangles with expected ones and also checks that no two placed blocks intersect. A plain test
 * checks the lookups from a pixel to a column, row, cell or block. A last test checks how
 * fillWidths shares the available width among columns. Every layout comes from layoutOf, so all
 * expected pixels follow its geometry.
 */
#include "orders/ui/planner_layout.h"

#include <gtest/gtest.h>

namespace {

// Two columns of 200 and 120 pixels, 15-minute rows of 20 pixels from 9:00.
PlannerLayout layoutOf(const QList<PlannerLayout::Block> &blocks)
{
    PlannerLayout::Geometry g;
    g.rowHeight = 20;
    g.slotMinutes = 15;
    // With 15-minute slots, slot 36 is 540 minutes, which is 9:00. A block at 10:00 is (600 - 540)
    // / 15 = 4 rows down, which is 4 * 20 = 80 pixels.
    g.firstSlot = 36;
    // Rows run from 0 to 47, so rowAt clamps a point below the grid to 47.
    g.rows = 48;
    return PlannerLayout(g, {200, 120}, blocks);
}

int at(int hour, int minute)
{
    // Block times are minutes since midnight, so at(10, 0) gives 600.
    return hour * 60 + minute;
}

struct Case {
    const char *what;
    QList<PlannerLayout::Block> blocks;
    // Holds one rectangle per block, in the same order as blocks.
    QList<QRect> expected;
};

class PlacingBlocks : public testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(PlacingBlocks, EachBlockHasItsOwnPlace)
{
    const Case &c = GetParam();
    const PlannerLayout layout = layoutOf(c.blocks);
    // Comparing whole lists checks the order and the count as well as the positions.
    EXPECT_EQ(layout.blocks(), c.expected) << c.what;
    // Whatever the bookings, no block covers another.
    for (int i = 0; i < layout.blocks().size(); ++i)
        for (int j = i + 1; j < layout.blocks().size(); ++j)
            EXPECT_FALSE(layout.blocks()[i].intersects(layout.blocks()[j])) << c.what << ": " << i << " and " << j;
}

// Cases are named by their index because the what strings contain spaces, which test names cannot
// hold.
INSTANTIATE_TEST_SUITE_P(
    Planner, PlacingBlocks,
    testing::Values(
        Case{"an hour from 10:00 fills the column from its row",
             {{0, at(10, 0), at(11, 0)}},
             {QRect(0, 80, 200, 80)}},
        Case{"the second column starts where the first ends",
             {{1, at(9, 30), at(9, 45)}},
             {QRect(200, 40, 120, 20)}},
        Case{"back to back orders share the column's width",
             {{0, at(10, 0), at(11, 0)}, {0, at(11, 0), at(12, 0)}},
             {QRect(0, 80, 200, 80), QRect(0, 160, 200, 80)}},
        Case{"an order booked over another stands beside it",
             {{0, at(10, 0), at(11, 0)}, {0, at(10, 30), at(11, 30)}},
             {QRect(0, 80, 100, 80), QRect(100, 120, 100, 80)}},
        Case{"a third joined through the second takes the first free lane",
             {{0, at(10, 0), at(11, 0)}, {0, at(10, 30), at(11, 30)}, {0, at(11, 0), at(12, 0)}},
             {QRect(0, 80, 100, 80), QRect(100, 120, 100, 80), QRect(0, 160, 100, 80)}},
        Case{"an order of no length still gets room for its caption",
             {{0, at(10, 0), at(10, 0)}, {0, at(10, 0), at(11, 0)}},
             {QRect(0, 80, 100, 12), QRect(100, 80, 100, 80)}},
        Case{"a master without a column that day draws nothing",
             {{2, at(10, 0), at(11, 0)}, {-1, at(10, 0), at(11, 0)}},
             {QRect(), QRect()}}),
    [](const testing::TestParamInfo<Case> &info) { return "case" + std::to_string(info.index); });

TEST(PlannerLayout, FindsCellsAndBlocksUnderThePointer)
{
    const PlannerLayout layout = layoutOf({{0, at(10, 0), at(11, 0)}, {1, at(9, 0), at(9, 15)}});
    EXPECT_EQ(layout.columnAt(0), 0);
    EXPECT_EQ(layout.columnAt(199), 0);
    EXPECT_EQ(layout.columnAt(200), 1);
    EXPECT_EQ(layout.columnAt(320), -1);
    // 85 / 20 = 4.
    EXPECT_EQ(layout.rowAt(85), 4);
    EXPECT_EQ(layout.rowAt(-5), 0);
    EXPECT_EQ(layout.rowAt(100000), 47);
    EXPECT_EQ(layout.cell(1, 2), QRect(200, 40, 120, 20));
    // (50, 100) lies inside block 0's rectangle (0, 80, 200, 80). (250, 10) lies in block 1 at
    // 9:00. (50, 10) is at 9:00 in column 0, where nothing is booked.
    EXPECT_EQ(layout.blockAt({50, 100}), 0);
    EXPECT_EQ(layout.blockAt({250, 10}), 1);
    EXPECT_EQ(layout.blockAt({50, 10}), -1);
}

// The book fills the window: undragged columns (0) share what the dragged
// ones leave, down to a narrowest width, past which the book scrolls.
TEST(PlannerLayout, ColumnsShareTheWidthADraggedOneKeeps)
{
    struct WidthCase {
        const char *what;
        QList<int> sized;
        int available;
        QList<int> expected;
    };
    // 1600 / 3 leaves a remainder of 1, which goes to the first column. In the second case, 1000 -
    // 350 = 650 is split into two shares of 325. In the third, 400 / 4 = 100 is below the
    // narrowest width of 140, so each column takes 140 and the total of 560 scrolls.
    const WidthCase cases[] = {
        {"three masters fill 1600 pixels", {0, 0, 0}, 1600, {534, 533, 533}},
        {"a dragged column keeps its width, the others share the rest", {0, 350, 0}, 1000, {325, 350, 325}},
        {"too many masters for the window: each at the narrowest, scrolling", {0, 0, 0, 0}, 400, {140, 140, 140, 140}},
        {"dragged columns wider than the window leave the others the narrowest", {900, 0}, 800, {900, 140}},
        {"only dragged columns: the book is as wide as they are", {300, 250}, 1600, {300, 250}},
        {"no masters", {}, 1600, {}},
    };
    for (const WidthCase &c : cases)
        EXPECT_EQ(PlannerLayout::fillWidths(c.sized, c.available, 140), c.expected) << c.what;
}
