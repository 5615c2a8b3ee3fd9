#include "core/ui/dialog_frame.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>

#include <algorithm>

namespace {

// Widgets whose tops differ by no more than this stand in one row.
constexpr int RowTolerance = 8;

// A widget that takes the focus as a whole, whatever it holds inside.
bool isWhole(const QWidget *widget)
{
    return qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractItemView *>(widget);
}

// The controls Tab stops at within `container`, in the order they read. A
// box of its own (a spin box, a list) is one stop.
void collect(QWidget *container, QList<QWidget *> &stops)
{
    QList<QWidget *> children;
    for (QObject *child : container->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow() && !widget->isHidden())
            children << widget;
    // Sorted by top first, then grouped into rows and each row by its left.
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    for (auto row = children.begin(); row != children.end();) {
        const int top = (*row)->y();
        auto end = std::find_if(row, children.end(),
                                [top](const QWidget *w) { return w->y() > top + RowTolerance; });
        std::stable_sort(row, end, [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
        row = end;
    }
    for (QWidget *child : children) {
        if ((child->focusPolicy() & Qt::TabFocus) && !child->focusProxy())
            stops << child;
        if (!isWhole(child))
            collect(child, stops);
    }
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
