#include "core/ui/dialog_frame.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QSet>

#include <algorithm>

namespace {

// Things whose tops differ by no more than this stand in one row.
constexpr int RowTolerance = 8;

// A widget that takes the focus as a whole, whatever it holds inside.
bool isWhole(const QWidget *widget)
{
    return qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractItemView *>(widget);
}

void collect(QWidget *container, QList<QWidget *> &stops);

// Puts things in reading order by where they stand: sorted by top, then
// each row (tops a few pixels apart) by left.
template <class Thing>
void sortAsRead(QList<std::pair<QRect, Thing>> &things)
{
    std::stable_sort(things.begin(), things.end(),
                     [](const auto &a, const auto &b) { return a.first.top() < b.first.top(); });
    for (auto row = things.begin(); row != things.end();) {
        const int top = row->first.top();
        auto end = std::find_if(row, things.end(),
                                [top](const auto &thing) { return thing.first.top() > top + RowTolerance; });
        std::stable_sort(row, end, [](const auto &a, const auto &b) { return a.first.left() < b.first.left(); });
        row = end;
    }
}

bool isShown(const QWidget *widget) { return widget && !widget->isWindow() && !widget->isHidden(); }

void visit(QWidget *widget, QList<QWidget *> &stops)
{
    if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
        stops << widget;
    if (!isWhole(widget))
        collect(widget, stops);
}

// A layout is read item by item in reading order, a nested layout (a
// column of fields) as a whole, so a column is read down before the next.
void walk(QLayout *layout, QList<QWidget *> &stops, QSet<QWidget *> &seen)
{
    QList<std::pair<QRect, QLayoutItem *>> items;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->layout() || isShown(item->widget()))
            items.append({item->geometry(), item});
    }
    sortAsRead(items);
    for (const auto &[place, item] : items) {
        if (item->layout()) {
            walk(item->layout(), stops, seen);
        } else {
            seen.insert(item->widget());
            visit(item->widget(), stops);
        }
    }
}

// The controls Tab stops at within `container`, in the order they read: its
// layout first, then any child it places itself (a tab widget's pages). A
// box of its own (a spin box, a list) is one stop.
void collect(QWidget *container, QList<QWidget *> &stops)
{
    QSet<QWidget *> seen;
    if (container->layout())
        walk(container->layout(), stops, seen);
    QList<std::pair<QRect, QWidget *>> others;
    for (QObject *child : container->children())
        if (auto *widget = qobject_cast<QWidget *>(child); isShown(widget) && !seen.contains(widget))
            others.append({widget->geometry(), widget});
    sortAsRead(others);
    for (const auto &[place, widget] : others)
        visit(widget, stops);
}

// Puts the dialog's Tab in reading order whenever it shows.
class ReadingOrderKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            QList<QWidget *> stops;
            collect(window, stops);
            // Qt leaves a pair alone when Tab already leads from one to the
            // other, even round through the window's head, which would leave
            // the first control of the chain elsewhere than the dialog's first.
            // A stop held at the tail meanwhile keeps the chain from closing.
            QWidget tail(window);
            tail.setFocusPolicy(Qt::TabFocus);
            for (qsizetype i = 1; i < stops.size(); ++i)
                QWidget::setTabOrder(stops[i - 1], stops[i]);
        }
        return false;
    }
};

} // namespace

void tabInReadingOrder(QDialog *dialog)
{
    const QString name = QStringLiteral("readingOrderKeeper");
    if (dialog->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *keeper = new ReadingOrderKeeper(dialog);
    keeper->setObjectName(name);
    dialog->installEventFilter(keeper);
}

QDialogButtonBox *dialogButtons(QDialog *dialog, const QString &confirm, const QString &cancel)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(confirm, QDialogButtonBox::AcceptRole);
    ok->setObjectName("ok");
    ok->setDefault(true);
    if (!cancel.isEmpty())
        buttons->addButton(cancel, QDialogButtonBox::RejectRole)->setObjectName("cancel");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    tabInReadingOrder(dialog);
    return buttons;
}

void plainTitleBar(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
}
