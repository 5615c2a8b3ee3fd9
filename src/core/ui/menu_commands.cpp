/*
 * Turns a table of commands into actions, either in a window's menu or, with no menu, on the
 * window alone, and can run a named one as if it had been chosen.
 */
#include "core/ui/menu_commands.h"

#include "core/ui/require_right.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void addMenuCommands(QWidget *window, QMenu *menu, const QList<MenuCommand> &commands)
{
    for (const MenuCommand &command : commands) {
        // A nameless entry is a separator only inside a menu; with no menu it still becomes an
        // action.
        if (!command.name && menu) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu ? menu->addAction(command.caption) : new QAction(command.caption, window);
        if (command.name)
            action->setObjectName(QLatin1String(command.name));
        QObject::connect(action, &QAction::triggered, window, [window, command] {
            // The ready test is asked first, so a command with nothing to act on shows no refusal;
            // the right, when given, is checked only after that.
            if ((!command.ready || command.ready()) && (!command.right || requireRight(command.right(), window)))
                command.run();
        });
        if (!command.key.isEmpty()) {
            action->setShortcut(command.key);
            // The key answers only while the window or one of its children has the focus, and the
            // action must be added to the window for that to work.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            window->addAction(action);
        }
    }
}

void runMenuCommand(QMenu *menu, const char *name)
{
    // An unknown name finds nothing, and nothing runs.
    if (QAction *action = menu->findChild<QAction *>(QLatin1String(name)))
        action->trigger();
}
