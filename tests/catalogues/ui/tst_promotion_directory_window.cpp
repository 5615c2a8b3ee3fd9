/*
 * Tests the promotions directory, a tree with one row per promotion and that promotion's services
 * as child rows. It is read from SACTION, where each service of a promotion has its own row and
 * all of them share one kod_action. init() seeds a haircut group with women's and men's cuts plus
 * a manicure outside any group. It then builds a full-rights services directory and, over it, the
 * promotions directory, which uses it to choose services. openTab() pins the tab's clock to m_now,
 * 10 March 2026 at 11:00, so default dates and each promotion's state colour are fixed. Dialogs,
 * including the service chooser opened from the promotion dialog, are answered by onNextDialog
 * callbacks queued before the call that shows them.
 */
#include "catalogues/promotions.h"
#include "catalogues/service_catalogue.h"
#include "catalogues/ui/catalogues_windows.h"
#include "catalogues/ui/promotion_dialog.h"
#include "catalogues/ui/promotion_directory_window.h"
#include "catalogues/ui/service_directory_window.h"
#include "core/date_time.h"
#include "core/db/sql_query.h"
#include "core/directories/program_params.h"
#include "core/rights.h"
#include "core/ui/date_box.h"
#include "core/ui/directory_tree_model.h"
#include "core/ui/directory_tree_view.h"
#include "core/ui/main_window.h"
#include "support/directory_rights_rows.h"
#include "support/joined_column.h"
#include "support/modal_step.h"
#include "support/window_fixture.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QColor>
#include <QDoubleSpinBox>
#include <QFont>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include <memory>

namespace {

// Each shown row as "name | start | end | from | to | %", services indented, in the tree's order.
QStringList shownRows(const TfmSpravkaAction &window)
{
    const DirectoryTreeModel &model = *window.tree()->treeModel();
    QStringList lines;
    for (int row : model.treeOrder()) {
        QStringList cells;
        for (int column = 0; column < 6; ++column)
            cells << model.indexOfRow(row, column).data().toString();
        // Service child rows carry -2 in the kod column, which is how they are told apart from
        // promotion rows and indented.
        const bool service = model.dataset().integer(row, u"kod") == -2;
        lines << (service ? QStringLiteral("  ") : QString()) + cells.join(" | ");
    }
    return lines;
}

// Finds a tree row by its actionname column. The tests look up both promotion names and service
// names this way.
int rowNamed(const TfmSpravkaAction &window, const QString &name)
{
    const Dataset &rows = window.tree()->treeModel()->dataset();
    return window.tree()->findRow([&](int row) { return rows.text(row, u"actionname") == name; });
}

// Reads the promotion dialog's services table as name, price, and price after the discount.
QStringList gridRows(QWidget *dialog)
{
    auto *grid = dialog->findChild<QTableWidget *>("services");
    QStringList lines;
    for (int r = 0; r < grid->rowCount(); ++r)
        lines << grid->item(r, 0)->text() + " | " + grid->item(r, 1)->text() + " | " + grid->item(r, 2)->text();
    return lines;
}

} // namespace

class TestPromotionDirectoryWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<TfmSpravkaUslug> m_fmSpravkaUslug;
    std::unique_ptr<TfmSpravkaAction> m_fmSpravkaAction;
    // Keys of the haircut group and the three services created in init().
    qint64 m_cuts = 0, m_womens = 0, m_mens = 0, m_manicure = 0;
    // The fixed "now" returned by the tab's clock. One test moves its time to 20:00 to change a
    // promotion's state.
    QDateTime m_now{QDate(2026, 3, 10), QTime(11, 0)};

    Database &db() { return m_f->db(); }

    // Adds a one-hour service at a whole-rouble price. The last argument is stored in
    // SERVICECANDISCOUNT, and only Manicure passes true.
    qint64 service(const QString &name, qint64 group, qint64 roubles, bool noDiscounts = false)
    {
        ServiceData s;
        s.SERVICENAME = name;
        s.KOD_TOP = group;
        s.SERVICETIME = 3600;
        s.SERVICEPRICE = Money::fromRoubles(roubles);
        s.SERVICECANDISCOUNT = noDiscounts;
        return ServiceCatalogue::addService(db(), s);
    }

    std::unique_ptr<TfmMDIAction> openTab()
    {
        // The tab is built directly, rather than through m_f->open, so its clock can be set before
        // it is shown. The clock captures this, so later changes to m_now reach the tab.
        auto tab = std::make_unique<TfmMDIAction>(*m_fmSpravkaAction);
        tab->clock = [this] { return m_now; };
        return m_f->show(std::move(tab), {900, 420});
    }

    // Counts promotions rather than rows, since a promotion has one SACTION row per service.
    qint64 actionCount() { return SqlQuery::scalar(db(), "select count(distinct kod_action) from SACTION").toLongLong(); }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        m_cuts = ServiceCatalogue::addGroup(db(), -1, "Стрижки");
        m_womens = service("Стрижка женская", m_cuts, 1250);
        m_mens = service("Стрижка мужская", m_cuts, 800);
        m_manicure = service("Маникюр", -1, 900, true);
        m_fmSpravkaUslug = std::make_unique<TfmSpravkaUslug>(m_f->dm());
        m_fmSpravkaUslug->setRights({true, true, true});
        // The promotions directory is built over the services directory, so cleanup destroys it
        // first.
        m_fmSpravkaAction = std::make_unique<TfmSpravkaAction>(m_f->dm(), *m_fmSpravkaUslug);
        m_fmSpravkaAction->setRights({true, true, true});
    }

    void cleanup()
    {
        m_fmSpravkaAction.reset();
        m_fmSpravkaUslug.reset();
        m_f.reset();
    }

    void addChoosesServicesAndRefusalsKeepTheDialogOpen()
    {
        // The program's working hours, read from the database, are the expected default start and
        // end times.
        const ProgramParams params = ProgramParamsStore::read(db());
        auto tab = openTab();
        QAbstractItemModelTester tester(tab->tree()->treeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        onNextDialog([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Акция"));
            auto *name = dialog->findChild<QLineEdit *>("name");
            QVERIFY(name->text().isEmpty());
            QCOMPARE(dialog->findChild<DateBox *>("from")->date(), m_now.date());
            QCOMPARE(dialog->findChild<DateBox *>("to")->date(), m_now.date());
            QVERIFY(dialog->findChild<QCheckBox *>("hours")->isChecked());
            QCOMPARE(dialog->findChild<QTimeEdit *>("start")->time(), params.TIMESTART);
            QCOMPARE(dialog->findChild<QTimeEdit *>("end")->time(), params.TIMEEND);
            QCOMPARE(dialog->findChild<QDoubleSpinBox *>("percent")->value(), 0.0);

            // The first OK lacks both name and services and gets one message joining both
            // warnings. After the name is entered, the second OK lacks only services.
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            name->setText("Счастливые часы");
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages,
                     QStringList({"Введите название акции!\nВведите набор услуг!", "Введите набор услуг!"}));

            // A checked group gives every service below it.
            onNextDialog([this](QWidget *chooser) {
                DirectoryTreeModel &model = *m_fmSpravkaUslug->tree()->treeModel();
                const Dataset &rows = model.dataset();
                const int cuts = m_fmSpravkaUslug->tree()->findRow(
                    [&](int row) { return rows.integer(row, u"KOD") == m_cuts; });
                // Checking the Стрижки group through setData on the tree column is to yield both
                // haircuts.
                QVERIFY(model.setData(model.indexOfRow(cuts, model.treeColumn()), Qt::Checked, Qt::CheckStateRole));
                clickButton(chooser, "choose");
            });
            clickButton(dialog, "addService");
            // With nothing checked the current service is taken.
            onNextDialog([this](QWidget *chooser) {
                const Dataset &rows = m_fmSpravkaUslug->tree()->treeModel()->dataset();
                m_fmSpravkaUslug->tree()->setCurrentRow(m_fmSpravkaUslug->tree()->findRow(
                    [&](int row) { return rows.integer(row, u"KOD") == m_manicure; }));
                clickButton(chooser, "choose");
            });
            // The second chooser adds Manicure, taken as the current row.
            clickButton(dialog, "addService");
            dialog->findChild<QDoubleSpinBox *>("percent")->setValue(20);
            // At 20% each price is cut by a fifth: 1 250 to 1 000, 800 to 640, and 900 to 720.
            // Prices are shown with a space between thousands and a decimal comma.
            QCOMPARE(gridRows(dialog), QStringList({"Стрижка женская | 1 250,00 | 1 000,00",
                                                    "Стрижка мужская | 800,00 | 640,00", "Маникюр | 900,00 | 720,00"}));
            // Taken out after a question; a "No" keeps it.
            m_f->prompt().answers = {false, true};
            // Row 1 is the men's cut. The first remove is answered No and keeps three rows; the
            // second is answered Yes and leaves two.
            dialog->findChild<QTableWidget *>("services")->selectRow(1);
            clickButton(dialog, "removeService");
            QCOMPARE(gridRows(dialog).size(), 3);
            clickButton(dialog, "removeService");
            QCOMPARE(gridRows(dialog).size(), 2);

            dialog->findChild<DateBox *>("to")->setDate(QDate(2026, 3, 20));
            dialog->findChild<QTimeEdit *>("start")->setTime(QTime(10, 0));
            dialog->findChild<QTimeEdit *>("end")->setTime(QTime(14, 0));
            saveShot(dialog, "promotion_dialog");
            clickButton(dialog, "ok");
        });
        // The saved promotion covers the women's cut and Manicure, from 10 to 20 March, 10:00 to
        // 14:00, at 20%.
        tab->add();
        QCOMPARE(actionCount(), 1);
        const qint64 kod_action = tab->currentAction();
        // The first promotion in an empty table gets kod_action 1.
        QCOMPARE(kod_action, 1);
        // SACTION holds one row per kept service, in the order the services were added.
        QCOMPARE(joinedColumn(db(), "select kod_sservice from SACTION order by Kod"),
                 QStringLiteral("%1,%2").arg(m_womens).arg(m_manicure));
        QCOMPARE(shownRows(*tab), QStringList({"Счастливые часы | 10.03.2026 | 20.03.2026 | 10:00:00 | 14:00:00 | 20",
                                               "  Стрижка женская | 1 250,00 | 1 000,00 |  |  | ",
                                               "  Маникюр | 900,00 | 720,00 |  |  | "}));
        // In force now (11:00 within 10:00-14:00); the service that takes no promotions is struck out.
        DirectoryTreeModel &model = *tab->tree()->treeModel();
        QCOMPARE(model.indexOfRow(rowNamed(*tab, "Счастливые часы"), 0).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::darkGreen));
        QVERIFY(model.indexOfRow(rowNamed(*tab, "Маникюр"), 0).data(Qt::FontRole).value<QFont>().strikeOut());
        QVERIFY(!model.indexOfRow(rowNamed(*tab, "Стрижка женская"), 0).data(Qt::FontRole).value<QFont>().strikeOut());
        saveShot(tab.get(), "promotion_directory");
    }

    void editRewritesThePromotionFromAServiceRow()
    {
        // Times are seconds from midnight: 9 * 3600 is 09:00, and 0 to 86400 spans the whole day.
        const qint64 morning =
            Promotions::add(db(), {"Утро", QDate(2026, 3, 1), QDate(2026, 3, 31), 9 * 3600, 12 * 3600, 15, {m_womens, m_mens}});
        const qint64 spring = Promotions::add(db(), {"Весна", QDate(2026, 3, 1), QDate(2026, 3, 31), 0, 86400, 10, {m_womens}});
        auto tab = openTab();
        // Selecting a service row makes its promotion current, so edit() works on Утро.
        tab->tree()->setCurrentRow(rowNamed(*tab, "Стрижка мужская"));
        QCOMPARE(tab->currentAction(), morning);
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->findChild<QLineEdit *>("name")->text(), QStringLiteral("Утро"));
            QCOMPARE(dialog->findChild<DateBox *>("from")->date(), QDate(2026, 3, 1));
            QCOMPARE(dialog->findChild<QTimeEdit *>("end")->time(), QTime(12, 0));
            QCOMPARE(dialog->findChild<QDoubleSpinBox *>("percent")->value(), 15.0);
            // At 15% the prices become 1 062,50 and 680,00.
            QCOMPARE(gridRows(dialog), QStringList({"Стрижка женская | 1 250,00 | 1 062,50",
                                                    "Стрижка мужская | 800,00 | 680,00"}));
            // A day that ends before it begins is refused, and nothing typed is lost.
            dialog->findChild<QLineEdit *>("name")->setText("Утро буднего дня");
            dialog->findChild<DateBox *>("to")->setDate(QDate(2026, 2, 1));
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages.size(), 1);
            QCOMPARE(dialog->findChild<QLineEdit *>("name")->text(), QStringLiteral("Утро буднего дня"));
            dialog->findChild<DateBox *>("to")->setDate(QDate(2026, 3, 15));
            // Hours off: the whole of each day.
            dialog->findChild<QCheckBox *>("hours")->setChecked(false);
            clickButton(dialog, "ok");
        });
        tab->edit();
        QCOMPARE(tab->currentAction(), morning);
        // Both of Утро's rows must carry the new name, the new end date, and the whole-day span 0
        // to 86400 set by unticking hours.
        QCOMPARE(SqlQuery::scalar(db(),
                                  "select count(*) from SACTION where kod_action = :n and ActionName = :name"
                                  " and ActionDataEnd = :d and ActionTimeBegin = 0 and ActionTimeEnd = 86400",
                                  {{"n", morning}, {"name", QStringLiteral("Утро буднего дня")},
                                   {"d", DateTime::dateValue(QDate(2026, 3, 15))}})
                     .toLongLong(),
                 2);
        // Its rows are written again, so it is now the promotion saved last.
        QVERIFY(SqlQuery::scalar(db(), "select min(Kod) from SACTION where kod_action = :n", {{"n", morning}}).toLongLong()
                > SqlQuery::scalar(db(), "select max(Kod) from SACTION where kod_action = :n", {{"n", spring}}).toLongLong());
        // Opened again, a whole-day promotion shows its hours off.
        onNextDialog([](QWidget *dialog) {
            QVERIFY(!dialog->findChild<QCheckBox *>("hours")->isChecked());
            // With hours off, the start time field is disabled.
            QVERIFY(!dialog->findChild<QTimeEdit *>("start")->isEnabled());
            clickButton(dialog, "cancel");
        });
        tab->edit();
    }

    void deleteAsksAndTakesAServiceOrTheWholePromotion()
    {
        const qint64 morning =
            Promotions::add(db(), {"Утро", QDate(2026, 3, 1), QDate(2026, 3, 31), 9 * 3600, 12 * 3600, 15, {m_womens, m_mens}});
        Promotions::add(db(), {"Весна", QDate(2026, 3, 1), QDate(2026, 3, 31), 0, 86400, 10, {m_womens}});
        auto tab = openTab();
        tab->tree()->setCurrentRow(rowNamed(*tab, "Стрижка мужская"));
        // No to the first question keeps all three rows, two for Утро and one for Весна. The
        // second remove takes only the men's cut from Утро.
        m_f->prompt().answers = {false};
        tab->remove();
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SACTION").toLongLong(), 3);
        tab->remove();
        QCOMPARE(m_f->prompt().messages, QStringList(2, QStringLiteral("Вы действительно хотите удалить запись?")));
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SACTION where kod_action = :n", {{"n", morning}}).toLongLong(), 1);
        // Утро stays current after losing one of its services.
        QCOMPARE(tab->currentAction(), morning);

        // On a promotion row, remove takes the whole promotion, which leaves only Утро with its
        // one service.
        tab->tree()->setCurrentRow(rowNamed(*tab, "Весна"));
        tab->remove();
        QCOMPARE(actionCount(), 1);
        QCOMPARE(shownRows(*tab).size(), 2);
        // Its last service out ends the promotion.
        tab->tree()->setCurrentRow(rowNamed(*tab, "Стрижка женская"));
        tab->remove();
        QCOMPARE(actionCount(), 0);
        QCOMPARE(shownRows(*tab), QStringList());
    }

    void commandsNeedTheirRights_data() { addDirectoryRightsRows(); }

    void commandsNeedTheirRights()
    {
        QFETCH(DirectoryRights, rights);
        QFETCH(QString, command);
        // One promotion with one service, so exactly one SACTION row must remain after each
        // blocked command.
        Promotions::add(db(), {"Утро", QDate(2026, 3, 1), QDate(2026, 3, 31), 9 * 3600, 12 * 3600, 15, {m_womens}});
        m_fmSpravkaAction->setRights(rights);
        auto tab = openTab();
        tab->tree()->setCurrentRow(rowNamed(*tab, "Утро"));
        clickButton(tab.get(), command.toLatin1().constData());
        QCOMPARE(m_f->prompt().messages, QStringList({noRightsMessage()}));
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SACTION").toLongLong(), 1);
    }

    // Against 10 March 2026 at 11:00: Зима ended in February and is red; Вечер runs through March
    // but only from 18:00, so it is blue; Лето starts in June and is also blue.
    void boxesChooseByDaysAndColoursTellTheState()
    {
        Promotions::add(db(), {"Зима", QDate(2026, 1, 1), QDate(2026, 2, 28), 0, 86400, 10, {m_womens}});
        Promotions::add(db(), {"Вечер", QDate(2026, 3, 1), QDate(2026, 3, 31), 18 * 3600, 20 * 3600, 15, {m_womens}});
        Promotions::add(db(), {"Лето", QDate(2026, 6, 1), QDate(2026, 8, 31), 0, 86400, 20, {m_mens}});
        auto tab = openTab();
        const auto names = [&] {
            QStringList shown;
            for (const QString &line : shownRows(*tab))
                if (!line.startsWith(' '))
                    shown << line.section(" | ", 0, 0);
            return shown;
        };
        const auto colour = [&](const QString &name) {
            return tab->tree()->treeModel()->indexOfRow(rowNamed(*tab, name), 0).data(Qt::ForegroundRole).value<QColor>();
        };
        QCOMPARE(names(), QStringList({"Зима", "Вечер", "Лето"}));
        QCOMPARE(colour("Зима"), QColor(Qt::red));
        QCOMPARE(colour("Вечер"), QColor(Qt::blue));   // its day, not yet its hours
        QCOMPARE(colour("Лето"), QColor(Qt::blue));
        m_now.setTime(QTime(20, 0));   // the end hour itself still counts as in force
        // Repaints the tree after the clock moves, and the colour is then read from the model
        // again.
        tab->tree()->viewport()->update();
        QCOMPARE(colour("Вечер"), QColor(Qt::darkGreen));

        // The three boxes filter by state: unticking planned hides Лето, then unticking ended
        // hides Зима.
        tab->plannedBox()->setChecked(false);
        QCOMPARE(names(), QStringList({"Зима", "Вечер"}));
        tab->endedBox()->setChecked(false);
        QCOMPARE(names(), QStringList({"Вечер"}));
        QCOMPARE(shownRows(*tab).size(), 2);   // with its service
        // With all three boxes unticked every promotion shows again, and ticking planned alone
        // leaves only Лето.
        tab->activeBox()->setChecked(false);
        QCOMPARE(names(), QStringList({"Зима", "Вечер", "Лето"}));
        tab->plannedBox()->setChecked(true);
        QCOMPARE(names(), QStringList({"Лето"}));
    }

    void theMenuOpensItsTabWithTheServiceChooser()
    {
        const auto main = m_f->mainWindow({Catalogues::registerWindows});
        main->show();
        QVERIFY(main->action(MenuCommand::MDIAction)->isEnabled());
        main->run(MenuCommand::MDIAction);
        auto *tab = qobject_cast<TfmMDIAction *>(main->openWindow(MenuCommand::MDIAction));
        QVERIFY(tab);
        QCOMPARE(tab->windowTitle(), QStringLiteral("Справочник акций"));
        QVERIFY(tab->rights().PravaAdd && tab->rights().PravaEdit && tab->rights().PravaDelete);
        // The tab chooses services from the main window's long-lived services directory, not from
        // one of its own.
        QCOMPARE(&tab->services(), main->longLived<TfmSpravkaUslug>());
        // Written elsewhere, shown at once.
        Promotions::add(db(), {"Утро", QDate(2000, 1, 1), QDate(2100, 1, 1), 0, 86400, 15, {m_womens}});
        // rowCount() counts only top-level promotion rows, so the single promotion gives 1 even
        // though it has a service below it.
        QCOMPARE(tab->tree()->treeModel()->rowCount(), 1);
    }
};

QTEST_MAIN(TestPromotionDirectoryWindow)
#include "tst_promotion_directory_window.moc"
