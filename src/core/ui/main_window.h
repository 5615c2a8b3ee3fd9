#pragma once

#include "core/rights.h"
#include "core/ui/main_menu.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class TDM;
class TfmAbout;
class TfmNastr;
class TfmProgressBar;
class TfmSpravkaOsnova;
class TfmSpravkaUser;
class TfmViborSpravka;
class TfmYear;

// The frame of the program: the menu bar and one tab per open journal,
// report or directory. Each such window is made on first use, brought to
// the front while it is open, and gone with its tab when closed. The user's
// rights, set at login, live here for the whole run.
class TfmMain : public QMainWindow
{
    Q_OBJECT
public:
    TfmMain(TDM &dm, const Rights &rights, QWidget *parent = nullptr);
    ~TfmMain() override;

    TDM &dm() const { return m_dm; }
    const Rights &rights() const { return m_rights; }

    // Gives a menu item its window (a test, or a window registered at start).
    void setWindowFactory(MenuCommand command, ChildWindowFactory factory);
    QAction *action(MenuCommand command) const { return m_actions.value(command); }
    // Runs a menu command as if the user chose it.
    void run(MenuCommand command);
    // The window a command has open, or nullptr.
    QWidget *openWindow(MenuCommand command) const;
    QMdiArea *mdiArea() const { return m_mdi; }
    // The tab bar's "Закрыть".
    QAction *closeTabAction() const { return m_closeTab; }

    // The long-lived dialogs other windows use.
    TfmViborSpravka *fmViborSpravka() const { return m_fmViborSpravka; }
    TfmYear *fmYear() const { return m_fmYear; }
    TfmProgressBar *fmProgressBar() const { return m_fmProgressBar; }
    TfmNastr *fmNastr() const { return m_fmNastr; }
    TfmSpravkaOsnova *fmSpravkaOsnova() const { return m_fmSpravkaOsnova; }
    TfmSpravkaUser *fmSpravkaUser() const { return m_fmSpravkaUser; }
    // The name of the user who logged in: who a closing or a change is
    // recorded under.
    QString userName() const;

    // The long-lived windows of the subsystems (their directories: choosers
    // for other windows, and the source of caption and rights for their
    // tabs). A subsystem adds them at start; the main window owns them and
    // keeps them hidden until asked.
    void addLongLived(QWidget *window);
    template <class Window>
    Window *longLived() const
    {
        for (QWidget *window : m_longLived)
            if (auto *found = qobject_cast<Window *>(window))
                return found;
        return nullptr;
    }

public Q_SLOTS:
    // Closes the window of the current tab.
    void closeCurrentTab();

private:
    void buildMenu();
    void openChild(const MenuItem &item);
    void openSettings();
    void openOrganisationDetails();
    void openUsers();
    void updateCloseTab();

    TDM &m_dm;
    const Rights m_rights;
    QMdiArea *m_mdi;
    QAction *m_closeTab;
    QHash<MenuCommand, QAction *> m_actions;
    QHash<MenuCommand, ChildWindowFactory> m_factories;
    QHash<MenuCommand, QPointer<QMdiSubWindow>> m_open;
    TfmNastr *m_fmNastr;
    TfmSpravkaOsnova *m_fmSpravkaOsnova;
    TfmSpravkaUser *m_fmSpravkaUser;
    QList<QWidget *> m_longLived;
    TfmViborSpravka *m_fmViborSpravka;
    TfmYear *m_fmYear;
    TfmProgressBar *m_fmProgressBar;
    TfmAbout *m_fmAbout;
};
