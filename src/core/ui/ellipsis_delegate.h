#pragma once

#include "core/ui/padded_delegate.h"

#include <functional>

// A cell with an ellipsis button at its right edge that opens more about the
// row (the promotions of a service). `shown` says which rows have the button.
class EllipsisDelegate : public PaddedDelegate
{
    Q_OBJECT
public:
    EllipsisDelegate(std::function<bool(const QModelIndex &)> shown, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the button of a cell is.
    static QRect buttonRect(const QRect &cell);

Q_SIGNALS:
    void clicked(const QModelIndex &index);

private:
    std::function<bool(const QModelIndex &)> m_shown;
};
