/*
 * Paints item-view cells in two passes. The first draws the background, selection, check box and
 * icon in their usual places; the second draws the text HorizontalPadding pixels inside its normal
 * rectangle. The size hints grow by the same padding.
 */
#include "core/ui/padded_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>

#include <algorithm>

void PaddedDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    // Fills the text, icon, check state and alignment from the model.
    initStyleOption(&cell, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // Measured while the cell still has its text and icon, so the rectangle leaves room for the
    // check box and icon.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);

    // The background, selection, check box and icon over the whole cell...
    QStyleOptionViewItem frame = cell;
    // With the text cleared, the first pass draws everything but the text.
    frame.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &frame, painter, widget);

    // ...then the text alone, drawn within the padding.
    if (cell.text.isEmpty())
        return;
    QStyleOptionViewItem text = cell;
    // Takes 4 px off each side: a text rectangle 100 px wide at x 20 becomes 92 px wide at x 24.
    text.rect = textRect.adjusted(HorizontalPadding, 0, -HorizontalPadding, 0);
    // The first pass already drew the check box, icon and focus frame; clearing them here stops
    // the second pass drawing them twice.
    text.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration);
    text.icon = QIcon();
    text.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
}

QSize PaddedDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // E.g. a base hint of 60×18 becomes 68×24.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(2 * HorizontalPadding, 2 * VerticalPadding);
}

int PaddedDelegate::fittedWidth(const QAbstractItemView &view, const QHeaderView &header, int column)
{
    // The cells' width already includes the padding through sizeHint; the caption gets 4 px more.
    // Cells 120 and caption 100 give 120; cells 80 and caption 100 give 104.
    return std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column) + HorizontalPadding);
}
