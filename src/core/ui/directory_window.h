#pragma once

#include "core/rights.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QAction;
class QMenu;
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
// "Редактировать", "Удалить" and "Обновить" on the right, the same commands
// and "Печать" in the list's context menu, and at the bottom a panel with
// the button cxButton8 that only a chooser shows. Adding, editing and
// deleting ask for the matching right first; refreshing and printing are
// open to everyone.
class DirectoryWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DirectoryWindow(QWidget *parent = nullptr);
    ~DirectoryWindow() override;

    DirectoryRights prava;

    // Makes this window the tabbed copy of `longLived`.
    void wrap(DirectoryWindow *longLived);
    DirectoryWindow *longLived() const { return m_longLived; }

    // The bottom button. Its caption "Выбрать" makes the window a chooser,
    // and a chooser stays one: no caller sets the caption back.
    QPushButton *cxButton8() const { return m_cxButton8; }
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

Q_SIGNALS:
    // A row was added, changed or deleted (windows that show the rows elsewhere refresh).
    void changed();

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
    // A command of the context menu between the editing commands and "Печать".
    QAction *addMenuCommand(const QString &caption);

    // Runs a command that writes; a refusal or a database error is shown to
    // the user and the window stays as it was. Returns whether it went through.
    bool attempt(const std::function<void()> &command);

    void showEvent(QShowEvent *event) override;

private:
    void gated(bool granted, void (DirectoryWindow::*command)());

    QPointer<DirectoryWindow> m_longLived;
    QVBoxLayout *m_centre;
    QWidget *m_bottom;
    QPushButton *m_cxButton8;
    QMenu *m_menu;
    QAction *m_printSeparator;
    QAction *m_ownCommands = nullptr;   // the separator before them
    QPointer<QDialog> m_host;
    bool m_loaded = false;
};
