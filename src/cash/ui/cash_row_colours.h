#pragma once

#include "core/db/dataset.h"
#include "core/ui/flat_list_view.h"

// The colours of cash rows wherever they are listed (the day's journal, the
// report of a period): cash on green, non-cash on lilac, an expense in red.
inline FlatListView::Colours cashRowColours(const Dataset &shown)
{
    return [&shown](int row) {
        RowColours colours;
        colours.background = shown.value(row, u"KassaMoney").toBool() ? QColor(200, 245, 200) : QColor(220, 220, 240);
        if (!shown.value(row, u"pr_rash").toBool())
            colours.foreground = Qt::red;
        return colours;
    };
}
