/*
 * Item delegate that, for rows m_shown accepts, draws the text in a cell narrowed by ButtonWidth
 * and a style-drawn "…" push button at the cell's right edge. A left-button release inside that
 * button emits clicked(index). Painting and hit testing both use buttonRect, so the click area
 * matches what is drawn.
 */
#include "core/ui/ellipsis_delegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int ButtonWidth = 22;

} // namespace

EllipsisDelegate::EllipsisDelegate(std::function<bool(const QModelIndex &)> shown, QObject *parent)
    : PaddedDelegate(parent)
    , m_shown(std::move(shown))
{
}

QRect EllipsisDelegate::buttonRect(const QRect &cell)
{
    // For a cell whose right edge is 199, top 10 and height 20, the button spans x 178 to 198 and
    // y 11 to 28, leaving one pixel free on each side inside the cell.
    return QRect(cell.right() - ButtonWidth + 1, cell.top() + 1, ButtonWidth - 1, cell.height() - 2);
}

void EllipsisDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_shown(index)) {
        PaddedDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem text = option;
    // The text gets the cell minus the button width, so it is elided before it reaches the button.
    text.rect.setRight(option.rect.right() - ButtonWidth);
    PaddedDelegate::paint(painter, text, index);

    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("…");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

QSize EllipsisDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = PaddedDelegate::sizeHint(option, index);
    // Every row's hint grows by the button plus 4, whether or not the row shows a button.
    size.rwidth() += ButtonWidth + 4;
    return size;
}

bool EllipsisDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && m_shown(index)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT clicked(index);
            // Returning true consumes the release, so the view does not also treat it as an
            // ordinary click on the cell.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
