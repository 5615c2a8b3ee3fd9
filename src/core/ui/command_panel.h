#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QAction;
class QMenu;
class QPushButton;
class QVBoxLayout;

// The commands of a window: a column of buttons on its right and the same
// commands in its list's context menu. A command gated by a right asks for
// it each time it runs and shows the common refusal when it is missing; the
// flag is read then, so rights given to the window later still count.
class CommandPanel : public QWidget
{
    Q_OBJECT
public:
    enum Place { Button = 1, Menu = 2, Both = Button | Menu };

    struct Command {
        QString caption;
        QString name;                  // objectName of its button and menu item
        const bool *right = nullptr;   // the flag that gates it; none for a command open to everyone
        std::function<void()> action;  // none when the window connects the menu item itself
        Place place = Both;
    };

    explicit CommandPanel(QWidget *parent = nullptr);

    // Adds a command at the end, or before the command named `before`; returns its menu item.
    QAction *add(const Command &command, const QString &before = {});
    // A line in the menu, at the end or before the command named `before`;
    // a name lets later commands go before it.
    void addSeparator(const QString &name = {}, const QString &before = {});

    // Runs a command as its button would: the right first, then the action;
    // a refusal or database error from it is shown and the window stays as it was.
    void run(const QString &name);

    // Takes a command (or a named separator) off the buttons and the menu,
    // for a window that has no use for it.
    void hide(const QString &name);

    QPushButton *button(const QString &name) const;
    QAction *action(const QString &name) const;
    QMenu *menu() const { return m_menu; }

    // The view on which the context menu pops up.
    void attach(QAbstractItemView *view);

private:
    struct Row {
        Command command;
        QPushButton *button = nullptr;
        QAction *action = nullptr;
        QAction *key = nullptr;   // what answers the command's shortcut, if it has one
    };
    int find(const QString &name) const;   // -1 when absent
    QAction *menuPlace(int row) const;     // the item a new one goes before; nullptr at the end
    int buttonPlace(int row) const;        // the layout index a new button goes at

    QList<Row> m_rows;
    QVBoxLayout *m_buttons;
    QMenu *m_menu;
};

