#pragma once

#include "core/rights.h"
#include "core/ui/command_panel.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class ChangeWatch;
class Database;
class QAbstractItemView;
class QAction;
class QPushButton;
class QVBoxLayout;

// A directory of the salon (clients, services, employees, ...). Its
// long-lived instance lives for the whole run, holds the user's add, edit
// and delete rights on it and serves other windows as a chooser. The main
// menu opens a tabbed copy instead: a new window of the same class, wrapped
// around the long-lived one, that takes its caption once and its rights
// each time it is shown.
//
// Every directory has the same frame: an optional panel on top (a search
// box), its list or tree in the centre, the buttons "Добавить",
// "Редактировать", "Удалить" and "Обновить" on the right, the editing
// commands and "Печать" in the list's context menu, and at the bottom the
// chooser bar with the buttons "Выбрать" and "Отмена" that only a chooser
// shows. Adding,
// editing and deleting ask for the matching right first; refreshing and
// printing are open to everyone.
class DirectoryWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DirectoryWindow(QWidget *parent = nullptr);
    ~DirectoryWindow() override;

    // What the user may do here: add, edit, delete. A tabbed copy takes its
    // directory's each time it shows.
    void setRights(const DirectoryRights &rights) { m_rights = rights; }
    const DirectoryRights &rights() const { return m_rights; }

    // Makes this window the tabbed copy of `longLived`.
    void wrap(DirectoryWindow *longLived);
    DirectoryWindow *longLived() const { return m_longLived; }

    // The button of the chooser bar. Its caption "Выбрать" makes the window
    // a chooser, and a chooser stays one: no caller sets the caption back.
    QPushButton *chooseButton() const { return m_chooseButton; }
    bool isChooser() const;

    // Shows the long-lived instance modally as a chooser, in its own dialog
    // above the main window; true when the user pressed "Выбрать".
    bool choose();

public Q_SLOTS:
    void add();
    void edit();
    void remove();
    void refresh();
    void print();

protected:
    // The directory's own commands, run once the right is granted.
    virtual void addRow() {}
    virtual void editRow() {}
    virtual void removeRow() {}
    // Reads the rows again, keeping the current one where it still is.
    virtual void reload() {}
    virtual void printList() {}
    // Runs each time the long-lived instance shows as a chooser; reloads by default.
    virtual void chooserShown();
    // "Выбрать" closes the chooser only when this agrees.
    virtual bool choiceAllowed() { return true; }

    // The frame's parts.
    void setTopPanel(QWidget *panel);
    // The list or tree; it gets the context menu.
    void setView(QAbstractItemView *view);
    CommandPanel *commands() const { return m_commands; }
    // A command of the context menu between the editing commands and "Печать".
    QAction *addMenuCommand(const QString &caption);
    // For a directory that has no printed list: its menu offers no "Печать"
    // that would do nothing.
    void withoutPrint();
    // Reads the rows again whenever a write lands in one of `tables`, made
    // here or in any other window: at once when shown, else on the next
    // showing. The window's own add, edit and delete reload it themselves.
    void reloadOnChangesOf(const Database &db, const QStringList &tables);

    void showEvent(QShowEvent *event) override;

private:
    DirectoryRights m_rights;
    void runOwn(void (DirectoryWindow::*command)());

    QPointer<DirectoryWindow> m_longLived;
    QVBoxLayout *m_centre;
    CommandPanel *m_commands;
    QWidget *m_chooserBar;
    QPushButton *m_chooseButton;
    bool m_ownCommands = false;   // whether the menu has the line above them
    QPointer<QDialog> m_host;
    bool m_loaded = false;
    ChangeWatch *m_watch = nullptr;
};
