#include "app/ui/subsystem_windows.h"
#include "core/rights.h"
#include "core/ui/directory_tree_model.h"
#include "core/ui/directory_tree_view.h"
#include "core/ui/main_window.h"
#include "core/ui/window_memory.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(MenuCommand)

namespace {

Rights everything() { return Rights::fromString(QString(RightsString::length, '1')); }

// A filter's choice, tick, text or page.
QVariant state(const QWidget *filter)
{
    if (const auto *tick = qobject_cast<const QCheckBox *>(filter))
        return tick->isChecked();
    if (const auto *text = qobject_cast<const QLineEdit *>(filter))
        return text->text();
    if (const auto *choice = qobject_cast<const QComboBox *>(filter))
        return choice->currentText();
    if (const auto *page = qobject_cast<const QTabBar *>(filter))
        return page->currentIndex();
    return {};
}

// Sets a filter to something other than it opened with, as the user would.
void change(QWidget *filter)
{
    if (auto *tick = qobject_cast<QCheckBox *>(filter))
        tick->setChecked(!tick->isChecked());
    else if (auto *text = qobject_cast<QLineEdit *>(filter))
        text->setText(QStringLiteral("12"));
    else if (auto *choice = qobject_cast<QComboBox *>(filter))
        choice->setCurrentIndex((choice->currentIndex() + 1) % choice->count());
    else if (auto *page = qobject_cast<QTabBar *>(filter))
        page->setCurrentIndex((page->currentIndex() + 1) % page->count());
}

// The control on screen of that name (a window's dialogs may have one too).
QWidget *shown(QWidget *window, const QString &name)
{
    for (QWidget *control : window->findChildren<QWidget *>(name))
        if (control->isVisible())
            return control;
    return nullptr;
}

// The main window as the program starts it, with every subsystem's windows.
struct Run {
    explicit Run(TDM &dm)
        : main(dm, everything())
    {
        registerSubsystemWindows(main);
        main.show();
    }
    QWidget *open(MenuCommand command)
    {
        main.run(command);
        return main.openWindow(command);
    }
    TfmMain main;
};

} // namespace

// What the program remembers between runs, seen through the real windows
// opened from the menu of one run and of the next.
class TestWindowMemory : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<QTemporaryDir> m_home;

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        m_home = std::make_unique<QTemporaryDir>();
        WindowMemory::useFileBeside(m_home->filePath("Tavrenix.ini"));
    }

    void cleanup()
    {
        WindowMemory::useFileBeside({});
        m_home.reset();
        m_f.reset();
    }

    void filterComesBackAfterARestart_data()
    {
        QTest::addColumn<MenuCommand>("command");
        QTest::addColumn<QString>("filter");
        // Directories, journals with a period, and windows of their own.
        QTest::newRow("clients: name tick") << MenuCommand::MDIClients << "nameFilterOn";
        QTest::newRow("clients: name") << MenuCommand::MDIClients << "nameFilter";
        QTest::newRow("clients: card") << MenuCommand::MDIClients << "cardFilter";
        QTest::newRow("promotions") << MenuCommand::MDIAction << "ended";
        QTest::newRow("calendar year") << MenuCommand::MDICalendar << "year";
        QTest::newRow("cash articles: kind") << MenuCommand::MDIArticle << "kinds";
        QTest::newRow("cash journal: article") << MenuCommand::Kassa << "articleFilter";
        QTest::newRow("cash journal: cash") << MenuCommand::Kassa << "cashOnly";
        QTest::newRow("cash orders: КО-2") << MenuCommand::ZurnalUchetKO << "ko2";
        QTest::newRow("cash orders: number") << MenuCommand::ZurnalUchetKO << "number";
        QTest::newRow("payroll: name") << MenuCommand::ZurnalNashPerson << "name";
        QTest::newRow("schedule: month") << MenuCommand::GrafRabSotr << "cbMonth";
        QTest::newRow("schedule: year") << MenuCommand::GrafRabSotr << "cbYear";
        QTest::newRow("goods journal: page") << MenuCommand::ZurnalMaterial << "pageTabs";
    }

    void filterComesBackAfterARestart()
    {
        QFETCH(MenuCommand, command);
        QFETCH(QString, filter);
        QVariant left;
        {
            Run first(m_f->dm());
            QWidget *control = shown(first.open(command), filter);
            QVERIFY(control);
            const QVariant opened = state(control);
            change(control);
            left = state(control);
            QVERIFY(left != opened);
        }
        Run second(m_f->dm());
        QCOMPARE(state(shown(second.open(command), filter)), left);
    }

    // A tree fits its columns to the window until the user sets a width;
    // his widths then stay as the window changes and come back in the next run.
    void treeColumnsFitUntilTheUserSetsThem()
    {
        int names = 0;
        int figures = 0;
        {
            Run first(m_f->dm());
            QWidget *window = first.open(MenuCommand::MDIUslugi);
            auto *tree = window->findChild<DirectoryTreeView *>("tree");
            QVERIFY(tree);
            first.main.resize(800, 500);
            const int narrow = tree->columnWidth(3);
            first.main.resize(1100, 500);
            QCOMPARE_GT(tree->columnWidth(3), narrow);   // the names take the room

            tree->header()->resizeSection(3, 150);        // as a drag of the header would
            tree->header()->resizeSection(4, 90);
            first.main.resize(900, 500);
            QCOMPARE(tree->columnWidth(3), 150);
            names = tree->columnWidth(3);
            figures = tree->columnWidth(4);
        }
        Run second(m_f->dm());
        auto *tree = second.open(MenuCommand::MDIUslugi)->findChild<DirectoryTreeView *>("tree");
        second.main.resize(1100, 500);
        QCOMPARE(tree->columnWidth(3), names);
        QCOMPARE(tree->columnWidth(4), figures);
        // Read again, the rows leave the widths alone.
        tree->treeModel()->setDataset(tree->treeModel()->dataset());
        QCOMPARE(tree->columnWidth(3), names);
    }
};

QTEST_MAIN(TestWindowMemory)
#include "tst_window_memory.moc"
