/*
 * Builds the program's frame: a tabbed area of sub-windows, the menu bar built from mainMenu, and
 * the long-lived dialogs made once in the constructor. A menu choice goes through run, which opens
 * the main window's own dialogs directly and hands every other command to openChild. openChild
 * checks the right, asks the registered factory for a window on first use, and keeps the tab's
 * sub-window in m_open until closing deletes it. buildMenu starts items with windows disabled and
 * setWindowFactory enables them, so factories are registered after construction. The tab bar's
 * "Закрыть" is enabled only while some tab exists.
 */
#include "core/ui/main_window.h"

#include "core/data_module.h"
#include "core/db/sql_query.h"
#include "core/ui/about_dialog.h"
#include "core/ui/directory_chooser.h"
#include "core/ui/organisation_dialog.h"
#include "core/ui/progress_window.h"
#include "core/ui/require_right.h"
#include "core/ui/run_command.h"
#include "core/ui/settings_dialog.h"
#include "core/ui/user_directory_window.h"
#include "core/ui/year_dialog.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolTip>

namespace {

// The program's icon in every size drawn for it, so no SVG support is needed.
QIcon programIcon()
{
    QIcon icon;
    // Each size is its own file, and Qt chooses among the added sizes for the size it has to draw.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tavrenix-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

TfmMain::TfmMain(TDM &dm, const Rights &rights, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_rights(rights)
    , m_mdi(new QMdiArea(this))
    , m_closeTab(new QAction(QStringLiteral("Закрыть"), this))
    , m_fmNastr(new TfmNastr(dm.db(), this))
    , m_fmSpravkaOsnova(new TfmSpravkaOsnova(dm.db(), this))
    , m_fmSpravkaUser(new TfmSpravkaUser(dm, this))
    , m_fmViborSpravka(new TfmViborSpravka(this))
    , m_fmYear(new TfmYear(this))
    , m_fmProgressBar(new TfmProgressBar(this))
    , m_fmAbout(new TfmAbout(this))
{
    setObjectName("fmMain");
    setWindowTitle(QStringLiteral("Tavrenix"));
    // Both dialogs check their save right themselves, so it is copied into them once here; the
    // rights do not change during the run.
    m_fmSpravkaOsnova->Prava = rights.fmSpravkaOsnova.Prava;
    m_fmSpravkaUser->prava = rights.fmSpravkaUser;

    // Menus and hints are read by people at a counter, a little way from the
    // screen: 11 points.
    QFont hintFont = QToolTip::font();
    hintFont.setPointSize(11);
    QToolTip::setFont(hintFont);
    QFont menuFont = QApplication::font("QMenu");
    menuFont.setPointSize(11);
    // Setting a font by class name changes every QMenu and QMenuBar in the application, not only
    // this window's.
    QApplication::setFont(menuFont, "QMenu");
    QApplication::setFont(menuFont, "QMenuBar");
    QApplication::setWindowIcon(programIcon());

    m_mdi->setObjectName("tabs");
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setDocumentMode(true);
    m_mdi->setTabsClosable(true);
    m_mdi->setTabsMovable(true);
    setCentralWidget(m_mdi);
    // The area creates its tab bar only in tabbed view, so this lookup must come after
    // setViewMode. Without a tab bar the tabs keep the default font and get no context menu.
    if (QTabBar *tabs = m_mdi->findChild<QTabBar *>()) {
        // Without expanding, each tab is as wide as its caption instead of sharing out the bar's
        // width.
        tabs->setExpanding(false);
        QFont tabFont = tabs->font();
        tabFont.setPixelSize(16);
        tabs->setFont(tabFont);
        tabs->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tabs, &QWidget::customContextMenuRequested, this, [this, tabs](const QPoint &at) {
            // The tab under the mouse becomes current, so "Закрыть" closes what was clicked.
            const int index = tabs->tabAt(at);
            if (index >= 0)
                tabs->setCurrentIndex(index);
            updateCloseTab();
            QMenu menu;
            menu.addAction(m_closeTab);
            menu.exec(tabs->mapToGlobal(at));
        });
    }
    connect(m_closeTab, &QAction::triggered, this, &TfmMain::closeCurrentTab);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TfmMain::updateCloseTab);
    // No tab is open yet, so the action starts disabled.
    updateCloseTab();

    buildMenu();
    // statusBar() creates the bar on its first call, so the status tips set in buildMenu have
    // somewhere to appear.
    statusBar();
    resize(1200, 720);
}

TfmMain::~TfmMain()
{
    // Closing the window hides the journals inside it, and the area then
    // announces another active one: by then this is no longer a TfmMain, so
    // its slot must not be called.
    disconnect(m_mdi, nullptr, this, nullptr);
}

void TfmMain::buildMenu()
{
    QMenu *menu = nullptr;
    for (const MenuItem &item : mainMenu()) {
        const QString title = QString::fromUtf8(item.menu);
        // A new menu starts whenever the title differs from the previous item's. mainMenu must
        // therefore list each menu's items together; a title that comes back later makes a second
        // menu of the same name.
        if (!menu || menu->title() != title) {
            menu = menuBar()->addMenu(title);
            menu->setToolTipsVisible(true);
        }
        const QString caption = QString::fromUtf8(item.caption);
        QAction *action = menu->addAction(QIcon(QStringLiteral(":/icons/menu/%1.png").arg(QLatin1String(item.icon))),
                                          caption);
        // The name is "act" followed by the instance name without its first two characters, e.g.
        // "fmZurnal" gives "actZurnal".
        action->setObjectName(QStringLiteral("act") + QString::fromLatin1(item.instance).mid(2));
        action->setToolTip(caption);
        action->setStatusTip(caption);
        // A journal, report or directory is enabled once its window is registered.
        action->setEnabled(!item.isChild());
        const MenuCommand command = item.command;
        // Each action goes through run, the same path a test takes when it calls run directly.
        connect(action, &QAction::triggered, this, [this, command] { run(command); });
        // setWindowFactory and action() find a command's item here.
        m_actions.insert(command, action);
    }
    // The exit item is named "actVihod" whatever its instance string would give.
    m_actions.value(MenuCommand::Vihod)->setObjectName("actVihod");
}

void TfmMain::addLongLived(QWidget *window)
{
    // Passing the window's own flags keeps it a separate top-level window; setParent without flags
    // would reset them and embed it in this one. The main window now owns and deletes it.
    window->setParent(this, window->windowFlags());
    window->hide();
    m_longLived.append(window);
}

QString TfmMain::userName() const
{
    // The user is the one whose code the users dialog holds in userKod.
    return SqlQuery::scalar(m_dm.db(), "select USERNAME from SUSER where Kod = :kod", {{"kod", m_fmSpravkaUser->userKod}})
        .toString();
}

void TfmMain::setWindowFactory(MenuCommand command, ChildWindowFactory factory)
{
    // Only journal, report or directory items may get a factory.
    Q_ASSERT(menuItem(command).isChild());
    // A factory without create disables the item; one with create enables it. A later call for the
    // same command replaces the earlier factory.
    m_actions.value(command)->setEnabled(bool(factory.create));
    m_factories.insert(command, std::move(factory));
}

void TfmMain::run(MenuCommand command)
{
    const MenuItem &item = menuItem(command);
    switch (command) {
    case MenuCommand::Vihod:
        close();
        return;
    case MenuCommand::SpravkaOsnova:
        openOrganisationDetails();
        return;
    case MenuCommand::SpravkaUser:
        openUsers();
        return;
    case MenuCommand::Nastr:
        openSettings();
        return;
    case MenuCommand::About:
        m_fmAbout->exec();
        return;
    default:
        // Journals, reports and directories, and any other command not listed above, open as a
        // tab.
        openChild(item);
    }
}

void TfmMain::openChild(const MenuItem &item)
{
    // A null right means nothing gates this item; otherwise a missing right ends here, and
    // requireRight decides what the user is shown.
    if (item.right && !requireRight(m_rights.fmMain.*item.right, this))
        return;
    // With no factory registered, value() gives an empty one, and nothing opens.
    const ChildWindowFactory factory = m_factories.value(item.command);
    if (!factory.create)
        return;
    // operator[] inserts a null pointer for a command never opened. The QPointer turns null again
    // once a closed tab's sub-window is deleted, so the next choice makes a fresh window.
    QPointer<QMdiSubWindow> &open = m_open[item.command];
    // The lambda captures `open` by reference, so the sub-window it creates is stored straight
    // into m_open.
    runCommand(this, [&] {
        if (!open) {
            QWidget *window = factory.create(*this);
            // Both the content widget and its sub-window are deleted on close, which frees the
            // window and clears m_open's pointer.
            window->setAttribute(Qt::WA_DeleteOnClose);
            open = m_mdi->addSubWindow(window);
            open->setAttribute(Qt::WA_DeleteOnClose);
            open->setObjectName(QString::fromLatin1(item.instance));
        }
        // A window that is already open is only shown maximized and activated again; opened runs
        // in both cases.
        open->showMaximized();
        m_mdi->setActiveSubWindow(open);
        if (factory.opened)
            factory.opened(open->widget());
    });
    updateCloseTab();
}

QWidget *TfmMain::openWindow(MenuCommand command) const
{
    // A command never opened and a deleted sub-window both read as a null pointer here.
    const QPointer<QMdiSubWindow> open = m_open.value(command);
    return open ? open->widget() : nullptr;
}

void TfmMain::openSettings()
{
    if (!requireRight(m_rights.fmNastr.Prava, this))
        return;
    // Settings are loaded before the dialog shows, and the dialog does not open when runCommand
    // returns false.
    if (!runCommand(this, [this] { m_fmNastr->load(); }))
        return;
    // Cancelling leaves the open journal as it is.
    if (m_fmNastr->exec() != QDialog::Accepted)
        return;
    // The planner takes the new hours and slot at once.
    const ChildWindowFactory journal = m_factories.value(MenuCommand::ZurnalZakazov);
    // Runs only when the order journal has a tab open and its factory has an opened hook.
    if (QWidget *open = openWindow(MenuCommand::ZurnalZakazov); open && journal.opened)
        journal.opened(open);
}

void TfmMain::openOrganisationDetails()
{
    // As with settings, the dialog opens only when loading through runCommand returned true.
    if (runCommand(this, [this] { m_fmSpravkaOsnova->load(); }))
        m_fmSpravkaOsnova->exec();
}

void TfmMain::openUsers()
{
    if (runCommand(this, [this] { m_fmSpravkaUser->reload(); }))
        m_fmSpravkaUser->exec();
}

void TfmMain::closeCurrentTab()
{
    // With no tab open, nothing closes, but the action state is still refreshed.
    if (QMdiSubWindow *current = m_mdi->currentSubWindow())
        current->close();
    updateCloseTab();
}

void TfmMain::updateCloseTab()
{
    // Enabled exactly when the area holds at least one sub-window.
    m_closeTab->setEnabled(!m_mdi->subWindowList().isEmpty());
}
