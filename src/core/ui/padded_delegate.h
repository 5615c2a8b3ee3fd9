#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;
class QHeaderView;

// The cells of the lists and trees: the text keeps a few pixels of air on
// both sides, so a figure aligned right never touches the text of the next
// column, and rows are a little taller than the font.
class PaddedDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int HorizontalPadding = 4;
    static constexpr int VerticalPadding = 3;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // What a column of a view painted so needs: its cells, or its caption
    // with the same air, whichever is wider.
    static int fittedWidth(const QAbstractItemView &view, const QHeaderView &header, int column);
};
