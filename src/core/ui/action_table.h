#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

// One command of a window as a line of the window's table of actions: what
// the user reads, the key that runs it, the right it needs and what it does.
// A constructor lists its commands in one table and makes their buttons
// from it, so the window's commands read at a glance.
struct WindowAction {
    const char *name = "";             // objectName of its button
    QString caption;
    QKeySequence shortcut = {};        // none: the button alone runs it
    const bool *right = nullptr;       // read when it runs, so rights given later count; none: open to all
    std::function<void()> handler;
    QString hint = {};
};

// A button for the action, in `parent`. Its shortcut works anywhere in the
// button's window; a missing right is refused with the common message.
QPushButton *actionButton(const WindowAction &action, QWidget *parent);

// Buttons for a table of actions, in the table's order.
QList<QPushButton *> actionButtons(const QList<WindowAction> &actions, QWidget *parent);
