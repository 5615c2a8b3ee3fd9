/*
 * Tests the main window. It covers the menu bar built from the mainMenu table, the icons and menu
 * font, geometry brought back from a settings file, right checks on journals, reports, settings
 * and organisation details, and MDI windows shown one per command with one tab each. standIns
 * registers, for each gated command, a factory that builds a plain widget and an opening hook.
 * Both are counted, and init resets the counters. Later tests use the real subsystem registration
 * and a directory wrapper that takes its rights from a long-lived window.
 */
#include "app/ui/subsystem_windows.h"
#include "core/db/sql_query.h"
#include "core/rights.h"
#include "core/ui/directory_chooser.h"
#include "core/ui/directory_window.h"
#include "core/ui/main_window.h"
#include "core/ui/organisation_dialog.h"
#include "core/ui/settings_dialog.h"
#include "core/ui/window_memory.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// Lets MenuCommand be a column type in the data-driven right test.
Q_DECLARE_METATYPE(MenuCommand)

namespace {

// These are the fourteen commands whose menu items name a right in fmMain. Each gets a window
// factory in standIns.
const MenuCommand gatedCommands[] = {
    MenuCommand::ZurnalZakazov, MenuCommand::GrafRabSotr, MenuCommand::ZurnalMaterial,
    MenuCommand::Kassa, MenuCommand::ZurnalNashPerson, MenuCommand::ZurnalUchetKO,
    MenuCommand::OtchetOperKassa, MenuCommand::OtchetVipZakaz, MenuCommand::OtchetProdAbonement,
    MenuCommand::OtchetHitUslug, MenuCommand::OtchetHitMaterial, MenuCommand::OtchetLushClient,
    MenuCommand::ZurnalIzmeneniy, MenuCommand::Napominaniya,
};

// A stand-in journal: a caption and a line of text.
QWidget *journal(const QString &caption)
{
    auto *window = new QWidget;
    window->setWindowTitle(caption);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(caption + QStringLiteral(": окно для проверки вкладок"), window));
    layout->addStretch();
    return window;
}

// The MDI area's tab bar is found as a child widget by its type.
QTabBar *tabs(const TfmMain &main) { return main.mdiArea()->findChild<QTabBar *>(); }

// A rights string of all '1', so every flag is set.
Rights everything() { return Rights::fromString(QString(RightsString::length, '1')); }

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    int m_created = 0;
    int m_opened = 0;

    // Gives every gated journal and report a stand-in window that counts its making and opening.
    void standIns(TfmMain &main)
    {
        // Each factory has two parts. The builder runs once per new window and is counted in
        // m_created. The hook runs on every opening and is counted in m_opened. The caption comes
        // from the command's menu item.
        for (MenuCommand command : gatedCommands)
            main.setWindowFactory(command, {[this, command](TfmMain &) {
                                                ++m_created;
                                                return journal(QString::fromUtf8(menuItem(command).caption));
                                            },
                                            [this](QWidget *) { ++m_opened; }});
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        m_created = m_opened = 0;
    }

    void menuBarFollowsTheTable()
    {
        TfmMain main(m_f->dm(), everything());
        QStringList menus;
        for (QAction *menu : main.menuBar()->actions())
            menus << menu->text();
        // Menus appear in table order, and the last one is "?".
        QCOMPARE(menus, (QStringList{"Файл", "Журналы", "Отчеты", "Справочники", "Сервис", "?"}));
        for (const MenuItem &item : mainMenu()) {
            QAction *action = main.action(item.command);
            QCOMPARE(action->text(), QString::fromUtf8(item.caption));
            QCOMPARE(action->toolTip(), action->text());
            // Nothing opens an empty window: until a window is registered its item is off.
            QCOMPARE(action->isEnabled(), !item.isChild());
        }
        standIns(main);
        QVERIFY(main.action(MenuCommand::Kassa)->isEnabled());
    }

    void everyMenuItemHasItsPicture()
    {
        TfmMain main(m_f->dm(), everything());
        for (const MenuItem &item : mainMenu())
            QVERIFY2(!main.action(item.command)->icon().pixmap(16).isNull(), item.caption);
        QCOMPARE(QApplication::font("QMenu").pointSize(), 11);
        for (QAction *menu : main.menuBar()->actions()) {
            // Each menu is popped up at the corner so its picture can be saved, then hidden before
            // the next one.
            menu->menu()->popup(QPoint(0, 0));
            saveShot(menu->menu(), "main_menu_" + QString::number(main.menuBar()->actions().indexOf(menu)));
            menu->menu()->hide();
        }
    }

    void geometryComesBackAfterARestart()
    {
        QTemporaryDir home;
        WindowMemory::useFileBeside(home.filePath("Tavrenix.ini"));
        const QRect left(QPoint(40, 30), QSize(900, 640));
        {
            TfmMain main(m_f->dm(), everything());
            // keepGeometry is false while nothing is stored. It is true on the second window,
            // after the first one was closed.
            QVERIFY(!WindowMemory::keepGeometry(&main));
            main.show();
            main.setGeometry(left);
            main.close();
        }
        TfmMain again(m_f->dm(), everything());
        QVERIFY(WindowMemory::keepGeometry(&again));
        WindowMemory::useFileBeside({});
        // Only the size is compared, not the position.
        QCOMPARE(again.geometry().size(), left.size());
    }

    void gatedCommandWithoutItsRightOpensNothing_data()
    {
        QTest::addColumn<MenuCommand>("command");
        for (MenuCommand command : gatedCommands)
            QTest::newRow(menuItem(command).caption) << command;
    }

    void gatedCommandWithoutItsRightOpensNothing()
    {
        QFETCH(MenuCommand, command);
        ScriptedPrompt prompt;
        // Every right but the one this command needs.
        Rights rights = everything();
        // The menu item holds a pointer to a bool member of fmMain. It is applied here with .* to
        // clear the one right the command needs.
        rights.fmMain.*menuItem(command).right = false;
        TfmMain main(m_f->dm(), rights);
        standIns(main);
        main.run(command);
        // Expected: exactly one no-rights message, no factory call and no sub-window.
        QCOMPARE(prompt.messages, QStringList{noRightsMessage()});
        QCOMPARE(m_created, 0);
        QVERIFY(main.mdiArea()->subWindowList().isEmpty());

        TfmMain allowed(m_f->dm(), everything());
        standIns(allowed);
        allowed.run(command);
        // With all rights, the same command builds its window, and the message count stays at one.
        QCOMPARE(m_created, 1);
        QCOMPARE(prompt.messages.size(), 1);
    }

    void settingsWithoutTheRightShowNoDialog()
    {
        ScriptedPrompt prompt;
        // A default Rights has no flags set, so the command is refused.
        TfmMain main(m_f->dm(), Rights{});
        main.run(MenuCommand::Nastr);
        QCOMPARE(prompt.messages, QStringList{noRightsMessage()});
        // The settings dialog object exists but stays hidden.
        QVERIFY(!main.fmNastr()->isVisible());
    }

    void organisationDetailsWithoutTheRightAreNotSaved()
    {
        ScriptedPrompt prompt;
        TfmMain main(m_f->dm(), Rights{});
        // The hook runs on the next modal dialog. OK is refused with one message and the dialog
        // stays open; Cancel then closes it so run can return.
        onNextModal([&prompt](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("fmSpravkaOsnova"));
            dialog->findChild<QLineEdit *>("NAME")->setText("Салон «Роза»");
            clickButton(dialog, "ok");
            QCOMPARE(prompt.messages, QStringList{noRightsMessage()});
            QVERIFY(dialog->isVisible());
            clickButton(dialog, "cancel");
        });
        main.run(MenuCommand::SpravkaOsnova);
        // The organisation table has no rows, so the refused OK wrote nothing.
        QCOMPARE(SqlQuery::scalar(m_f->db(), "select count(*) from SMAIN").toInt(), 0);
    }

    void sameJournalTwiceIsOneWindowAndOneTab()
    {
        TfmMain main(m_f->dm(), everything());
        standIns(main);
        main.show();
        main.run(MenuCommand::ZurnalZakazov);
        main.run(MenuCommand::Kassa);
        // openWindow returns the window already open for a command.
        QWidget *orders = main.openWindow(MenuCommand::ZurnalZakazov);
        main.run(MenuCommand::ZurnalZakazov);
        // Two builds, one per command, but three openings, one per run.
        QCOMPARE(m_created, 2);
        QCOMPARE(m_opened, 3);          // the planner is rebuilt on every opening
        QCOMPARE(main.openWindow(MenuCommand::ZurnalZakazov), orders);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
        QCOMPARE(tabs(main)->count(), 2);
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget(), orders);
        // The current tab carries the orders journal's caption.
        QCOMPARE(tabs(main)->tabText(tabs(main)->currentIndex()), QStringLiteral("Журнал заказов"));
        saveShot(&main, "main_window");
    }

    void closingAChildTakesItsTabAway()
    {
        TfmMain main(m_f->dm(), everything());
        standIns(main);
        main.show();
        // Close-tab is off while no sub-window is open.
        QVERIFY(!main.closeTabAction()->isEnabled());
        main.run(MenuCommand::ZurnalZakazov);
        main.run(MenuCommand::Kassa);
        QVERIFY(main.closeTabAction()->isEnabled());

        // By its own close box.
        QPointer<QWidget> orders = main.openWindow(MenuCommand::ZurnalZakazov);
        main.mdiArea()->subWindowList().constFirst()->close();
        // The close does not remove the widget at once, so QTRY_VERIFY waits for the QPointer to
        // clear.
        QTRY_VERIFY(!orders);
        QCOMPARE(tabs(main)->count(), 1);
        QCOMPARE(main.openWindow(MenuCommand::ZurnalZakazov), nullptr);

        // By the tab bar's "Закрыть".
        QPointer<QWidget> cash = main.openWindow(MenuCommand::Kassa);
        // The action closes the active sub-window. Once the orders window is gone, the cash desk
        // is the only one left.
        main.closeTabAction()->trigger();
        QTRY_VERIFY(!cash);
        QCOMPARE(tabs(main)->count(), 0);
        QVERIFY(!main.closeTabAction()->isEnabled());

        // Opened again, it is a new window with a new tab.
        main.run(MenuCommand::ZurnalZakazov);
        // A third build shows the closed window was not kept for reuse.
        QCOMPARE(m_created, 3);
        QCOMPARE(tabs(main)->count(), 1);
    }

    void subsystemsGiveTheirDirectoriesAtStart()
    {
        // The fixture builds the main window with the subsystem registration that supplies the
        // directory windows.
        const auto main = m_f->mainWindow({registerSubsystemWindows}, everything());
        main->show();
        const QList<std::pair<MenuCommand, QString>> built = {
            {MenuCommand::MDIWork, "Справочник сотрудников"},
            {MenuCommand::MDIUslugi, "Справочник услуг"},
            {MenuCommand::MDIMaterial, "Справочник товаров"},
            {MenuCommand::MDIDiscountCard, "Справочник дисконтных карт"},
            {MenuCommand::MDIArticle, "Справочник статей прихода/расхода операций по кассе"},
            {MenuCommand::MDICalendar, "Производственный календарь"},
            {MenuCommand::MDIAction, "Справочник акций"},
            {MenuCommand::MDIAbonement, "Справочник абонементов"},
            {MenuCommand::MDIClients, "Справочник клиентов"},
        };
        for (const auto &[command, caption] : built) {
            QVERIFY(main->action(command)->isEnabled());
            main->run(command);
            QCOMPARE(main->openWindow(command)->windowTitle(), caption);
        }
        // One tab per directory, nine in all.
        QCOMPARE(tabs(*main)->count(), built.size());
        // The directory chooser's entries for employees and clients are enabled with the subsystem
        // windows registered.
        QVERIFY(main->fmViborSpravka()->findChild<QWidget *>("employees")->isEnabled());
        QVERIFY(main->fmViborSpravka()->findChild<QWidget *>("clients")->isEnabled());
    }

    void directoryTabCopiesTheRightsOfItsLongLivedWindow()
    {
        TfmMain main(m_f->dm(), everything());
        DirectoryWindow fmSpravkaClients;
        fmSpravkaClients.setWindowTitle("Справочник клиентов");
        fmSpravkaClients.setRights({true, false, true});
        // Each time it is called, the factory wraps the long-lived window in a new
        // DirectoryWindow. The factory's second part is empty, so nothing runs on opening.
        main.setWindowFactory(MenuCommand::MDIClients, {[&fmSpravkaClients](TfmMain &) {
                                  auto *wrapper = new DirectoryWindow;
                                  wrapper->wrap(&fmSpravkaClients);
                                  return wrapper;
                              }, {}});
        main.show();
        main.run(MenuCommand::MDIClients);
        auto *wrapper = qobject_cast<DirectoryWindow *>(main.openWindow(MenuCommand::MDIClients));
        QVERIFY(wrapper);
        QCOMPARE(wrapper->windowTitle(), QStringLiteral("Справочник клиентов"));
        QCOMPARE(tabs(main)->tabText(0), QStringLiteral("Справочник клиентов"));
        // The three flags are PravaAdd, PravaEdit and PravaDelete, in the order given to
        // setRights.
        QVERIFY(wrapper->rights().PravaAdd && !wrapper->rights().PravaEdit && wrapper->rights().PravaDelete);

        fmSpravkaClients.setRights({true, true, true});
        wrapper->hide();
        // After the long-lived window's rights change, hiding and showing the wrapper is enough
        // for it to report PravaEdit. So the wrapper copies the rights again on show.
        wrapper->show();
        QVERIFY(wrapper->rights().PravaEdit);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
