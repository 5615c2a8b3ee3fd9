/*
 * Turns a window's table of pop-up commands into actions, either in its menu or, with no menu, on
 * the window alone. Each action is guarded by the command's ready test and right, and
 * runPopupCommand triggers one by its name.
 */
#include "core/ui/popup_commands.h"

#include "core/ui/require_right.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void addPopupCommands(QWidget *window, QMenu *menu, const QList<PopupCommand> &commands)
{
    for (const PopupCommand &command : commands) {
        // Only inside a menu does a nameless entry become a separator; with no menu it still
        // becomes an action.
        if (!command.name && menu) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu ? menu->addAction(command.caption) : new QAction(command.caption, window);
        if (command.name)
            action->setObjectName(QLatin1String(command.name));
        QObject::connect(action, &QAction::triggered, window, [window, command] {
            // If the command is not ready, it does nothing and shows no refusal; the right is
            // asked only after that.
            if ((!command.ready || command.ready()) && (!command.right || requireRight(command.right(), window)))
                command.run();
        });
        if (!command.key.isEmpty()) {
            action->setShortcut(command.key);
            // The key answers only while the window or one of its children has the focus, and
            // adding the action to the window is what makes it listen.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            window->addAction(action);
        }
    }
}

void runPopupCommand(QMenu *menu, const char *name)
{
    // An unknown name finds no action, and nothing runs.
    if (QAction *action = menu->findChild<QAction *>(QLatin1String(name)))
        action->trigger();
}
