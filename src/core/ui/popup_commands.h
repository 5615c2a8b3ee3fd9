#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// One command of a window's pop-up menu, a row of the window's table of
// them: when there is anything to act on, who may, and what it does.
struct PopupCommand {
    const char *name = nullptr;      // the item's objectName; none for a separator
    QString caption = {};
    QKeySequence key = {};           // answered anywhere in the window, and shown in the menu
    std::function<bool()> ready = {};   // none: always; a command that is not ready does nothing
    std::function<bool()> right = {};   // none: open to everyone; asked once ready, a missing
                                        // right shows the common refusal
    std::function<void()> run = {};
};

// Adds the commands to `menu` in their order, or to the window alone for a
// menu of none (a key without an item). A key works while the window or one
// of its children has the focus, so two open windows do not claim it.
void addPopupCommands(QWidget *window, QMenu *menu, const QList<PopupCommand> &commands);

// Runs the menu's command named so, as choosing its item does.
void runPopupCommand(QMenu *menu, const char *name);
