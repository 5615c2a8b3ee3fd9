/*
 * Turns one line of a window's action table into a push button, and a whole table into buttons in
 * the table's order. Each button checks the action's right at the moment it is clicked, then calls
 * the handler.
 */
#include "core/ui/action_table.h"

#include "core/ui/require_right.h"

#include <QPushButton>

QPushButton *actionButton(const WindowAction &action, QWidget *parent)
{
    auto *button = new QPushButton(action.caption, parent);
    button->setObjectName(action.name);
    // Not auto-default, so the button does not become the window's default button when it takes
    // the focus.
    button->setAutoDefault(false);
    QString hint = action.hint;
    if (!action.shortcut.isEmpty()) {
        button->setShortcut(action.shortcut);
        // The key is told where the user looks for it.
        const QString key = action.shortcut.toString(QKeySequence::NativeText);
        // With the hint "Сохранить" and the key F2 the tooltip reads "Сохранить (F2)"; with no
        // hint it is just "F2".
        hint = hint.isEmpty() ? key : QStringLiteral("%1 (%2)").arg(hint, key);
    }
    button->setToolTip(hint);
    QObject::connect(button, &QPushButton::clicked, button, [button, right = action.right, handler = action.handler] {
        // The right pointer and the handler are captured by value, so the button does not depend
        // on the WindowAction outliving it; with no handler a click does nothing after the check.
        if (right && !requireRight(*right, button->window()))
            return;
        if (handler)
            handler();
    });
    return button;
}

QList<QPushButton *> actionButtons(const QList<WindowAction> &actions, QWidget *parent)
{
    QList<QPushButton *> buttons;
    for (const WindowAction &action : actions)
        buttons.append(actionButton(action, parent));
    return buttons;
}
