/*
 * Drives the service directory window and its tab end to end against a fixture database. Each test
 * gets a fresh fixture, a small two-level catalogue and one long-lived TfmSpravkaUslug, opens a
 * TfmMDIUslugi tab on it, and presses commands or works dialogs through handlers queued with
 * onNextDialog. Results are checked in two places: the SSERVICE table through SqlQuery, and the
 * tree model's display order and cell text. Promotions and an injected clock exercise the
 * time-dependent action columns. Every handler must be queued before the call that opens its modal
 * dialog, or that call would wait for input.
 */
#include "catalogues/promotions.h"
#include "catalogues/service_catalogue.h"
#include "catalogues/ui/info_action_dialog.h"
#include "catalogues/ui/service_dialog.h"
#include "catalogues/ui/service_directory_window.h"
#include "core/db/dataset_model.h"
#include "core/db/sql_query.h"
#include "core/directories/program_params.h"
#include "core/rights.h"
#include "core/ui/add_choice_dialog.h"
#include "core/ui/directory_tree_model.h"
#include "core/ui/directory_tree_view.h"
#include "core/ui/ellipsis_delegate.h"
#include "core/ui/group_choice.h"
#include "core/ui/money_box.h"
#include "core/ui/search_box.h"
#include "core/ui/tree_item_dialog.h"
#include "support/window_fixture.h"

#include "support/directory_rights_rows.h"
#include "support/modal_step.h"
#include "support/xlsx_cells.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include <memory>


namespace {

// All three flags are on, so every command is open; only commandsNeedTheirRights narrows them.
DirectoryRights allRights() { return {true, true, true}; }

// The names of the tree's rows in the order shown, each after its group.
QStringList shownNames(const TfmSpravkaUslug &window)
{
    const DirectoryTreeModel &model = *window.tree()->treeModel();
    QStringList names;
    // treeOrder lists dataset rows in display order and leaves out rows a search filtered away, so
    // a search with no hits yields an empty list.
    for (int row : model.treeOrder())
        names << model.dataset().text(row, u"SERVICENAME");
    return names;
}

// Returns the first dataset row whose SERVICENAME matches exactly; callers test a result of 0 or
// more for presence.
int rowNamed(const TfmSpravkaUslug &window, const QString &name)
{
    const Dataset &rows = window.tree()->treeModel()->dataset();
    return window.tree()->findRow([&](int row) { return rows.text(row, u"SERVICENAME") == name; });
}

// Picks the entry by its stored code rather than its text, so two groups with the same name cannot
// be confused.
void chooseGroup(QWidget *dialog, qint64 kod)
{
    auto *group = dialog->findChild<GroupChoice *>("group");
    group->setCurrentIndex(group->findData(kod));
}

} // namespace

// Each slot is a Qt Test case, run between init and cleanup, so no test sees another's rows,
// promotions or rights.
class TestServiceDirectoryWindow : public QObject
{
    Q_OBJECT

private:
    // Owns the database, data module, prompt recorder and print capture that every test reads
    // back.
    std::unique_ptr<WindowFixture> m_f;
    // Outlives the tabs opened on it, because the tab takes its rights and its chooser state from
    // it.
    std::unique_ptr<TfmSpravkaUslug> m_fmSpravkaUslug;
    // SSERVICE codes written in init; test queries use them to check parent links and flags.
    qint64 m_hair = 0, m_cuts = 0, m_womens = 0, m_mens = 0, m_colour = 0, m_manicure = 0;

    Database &db() { return m_f->db(); }

    // The tab the main menu opens, shown and read.
    std::unique_ptr<TfmMDIUslugi> openTab()
    {
        // A 1000×520 tab stays inside the netbook bound that tabShowsTheTreeWithItsColumns checks.
        return m_f->open<TfmMDIUslugi>({1000, 520}, *m_fmSpravkaUslug);
    }

    // Each service is one hour long, 3600 seconds, and is priced in whole roubles; the new KOD is
    // returned.
    qint64 service(const QString &name, qint64 group, qint64 roubles)
    {
        ServiceData s;
        s.SERVICENAME = name;
        s.KOD_TOP = group;
        s.SERVICETIME = 3600;
        s.SERVICEPRICE = Money::fromRoubles(roubles);
        return ServiceCatalogue::addService(db(), s);
    }

private Q_SLOTS:
    // Builds Волосы > Стрижки > two haircuts, puts Окрашивание directly in Волосы and Маникюр at
    // the top level (-1). The window is created last, after these rows are written.
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        m_hair = ServiceCatalogue::addGroup(db(), -1, "Волосы");
        m_cuts = ServiceCatalogue::addGroup(db(), m_hair, "Стрижки");
        m_womens = service("Стрижка женская", m_cuts, 1250);
        m_mens = service("Стрижка мужская", m_cuts, 800);
        m_colour = service("Окрашивание", m_hair, 3000);
        m_manicure = service("Маникюр", -1, 900);
        m_fmSpravkaUslug = std::make_unique<TfmSpravkaUslug>(m_f->dm());
        m_fmSpravkaUslug->setRights(allRights());
    }

    // The window was built from the fixture's dm(), so it is destroyed before the fixture.
    void cleanup()
    {
        m_fmSpravkaUslug.reset();
        m_f.reset();
    }

    void tabShowsTheTreeWithItsColumns()
    {
        auto tab = openTab();
        QCOMPARE(tab->windowTitle(), QStringLiteral("Справочник услуг"));
        QVERIFY(!tab->findChild<QWidget *>("chooserBar")->isVisible());
        QCOMPARE(shownNames(*tab), QStringList({"Волосы", "Стрижки", "Стрижка женская", "Стрижка мужская", "Окрашивание",
                                                "Маникюр"}));
        DirectoryTreeModel *model = tab->tree()->treeModel();
        // The tester watches the model for the rest of the test and fails on any inconsistent
        // signal or index.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Название"));
        QCOMPARE(model->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Цена"));
        // Column 0 and column 11 exist in the model but stay hidden in the view.
        QVERIFY(tab->tree()->isColumnHidden(0) && tab->tree()->isColumnHidden(11));
        const QModelIndex price = model->indexOfRow(rowNamed(*tab, "Стрижка женская"), 7);
        // 1250 roubles is shown with a space between thousands and a comma before the kopecks,
        // aligned right.
        QCOMPARE(price.data().toString(), QStringLiteral("1 250,00"));
        QCOMPARE(price.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        // Groups carry no figures.
        QCOMPARE(model->indexOfRow(rowNamed(*tab, "Волосы"), 7).data().toString(), QString());
        saveShot(tab.get(), "service_directory");
        // The tree and its commands fit a netbook's 1024×600 screen.
        QVERIFY(tab->minimumSizeHint().width() <= 1000 && tab->minimumSizeHint().height() <= 540);
    }

    void addsAGroupAndAServiceInIt()
    {
        auto tab = openTab();
        // The handler is queued before add() opens the choice between a group and a leaf; it
        // queues the editor's handler before it accepts the choice.
        onNextDialog([this](QWidget *chooser) {
            QCOMPARE(chooser->objectName(), QStringLiteral("fmVibGroup"));
            // Leaf, which means a service, is the default choice.
            QVERIFY(chooser->findChild<QRadioButton *>("leaf")->isChecked());
            chooser->findChild<QRadioButton *>("group")->setChecked(true);
            onNextDialog([this](QWidget *dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Добавить группу услуг"));
                // New rows start at the top level, whatever row is current.
                QCOMPARE(dialog->findChild<GroupChoice *>("group")->kod_top(), qint64(-1));
                chooseGroup(dialog, m_hair);
                dialog->findChild<QLineEdit *>("name")->setText("Укладки");
                clickButton(dialog, "ok");
            });
            clickButton(chooser, "ok");
        });
        tab->add();
        // The new group's code is looked up by name because add() does not return it.
        const qint64 styling = SqlQuery::scalar(db(), "select KOD from SSERVICE where SERVICENAME = 'Укладки'").toLongLong();
        QVERIFY(styling > 0);
        QCOMPARE(SqlQuery::scalar(db(), "select KOD_TOP from SSERVICE where KOD = :k", {{"k", styling}}).toLongLong(), m_hair);
        // After saving, the tree selects the new row.
        QCOMPARE(tab->tree()->currentRow(), rowNamed(*tab, "Укладки"));

        // Captures by reference because the handler needs the local styling code.
        onNextDialog([&](QWidget *chooser) {
            onNextDialog([&](QWidget *dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("fmAddEditService"));
                // A new service lasts one slot of the appointment book.
                QCOMPARE(dialog->findChild<QTimeEdit *>("time")->time(), ProgramParamsStore::read(db()).TIMEIND);
                chooseGroup(dialog, styling);
                dialog->findChild<QLineEdit *>("name")->setText("Укладка вечерняя");
                dialog->findChild<QLineEdit *>("code")->setText("У-1");
                dialog->findChild<MoneyBox *>("price")->setMoney(Money::fromRoubles(1500));
                clickButton(dialog, "ok");
            });
            clickButton(chooser, "ok");
        });
        tab->add();
        QCOMPARE(SqlQuery::scalar(db(), "select KOD_TOP from SSERVICE where SERVICENAME = 'Укладка вечерняя'").toLongLong(),
                 styling);
        const int added = rowNamed(*tab, "Укладка вечерняя");
        QCOMPARE(tab->tree()->currentRow(), added);
        QCOMPARE(tab->tree()->treeModel()->indexOfRow(added, 7).data().toString(), QStringLiteral("1 500,00"));
        QCOMPARE(m_f->prompt().messages, QStringList());
    }

    void editKeepsTheDialogOpenUntilTheSaveGoesThrough()
    {
        auto tab = openTab();
        tab->tree()->setCurrentRow(rowNamed(*tab, "Волосы"));
        onNextDialog([this](QWidget *dialog) {
            // Neither the group itself nor its subgroup can become its parent.
            auto *group = dialog->findChild<GroupChoice *>("group");
            QCOMPARE(group->count(), 1);
            QCOMPARE(group->itemText(0), QStringLiteral("Вне группы"));
            // A name made only of spaces counts as empty; the save is refused with a message and
            // the dialog stays up.
            dialog->findChild<QLineEdit *>("name")->setText("  ");
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages, QStringList({"Укажите название группы услуг!"}));
            dialog->findChild<QLineEdit *>("name")->setText("Парикмахерские услуги");
            clickButton(dialog, "ok");
        });
        tab->edit();
        QCOMPARE(SqlQuery::scalar(db(), "select SERVICENAME from SSERVICE where KOD = :k", {{"k", m_hair}}).toString(),
                 QStringLiteral("Парикмахерские услуги"));

        // Moving the subgroup to the top takes its services along.
        tab->tree()->setCurrentRow(rowNamed(*tab, "Стрижки"));
        onNextDialog([](QWidget *dialog) {
            // -1 means no parent; Стрижки then takes its two services to the top level.
            dialog->findChild<GroupChoice *>("group")->setKodTop(-1);
            clickButton(dialog, "ok");
        });
        tab->edit();
        QCOMPARE(shownNames(*tab), QStringList({"Парикмахерские услуги", "Окрашивание", "Стрижки", "Стрижка женская",
                                                "Стрижка мужская", "Маникюр"}));

        tab->tree()->setCurrentRow(rowNamed(*tab, "Маникюр"));
        onNextDialog([](QWidget *dialog) {
            QCOMPARE(dialog->findChild<MoneyBox *>("price")->money(), Money::fromRoubles(900));
            // 9 505 000 units is 950.50 roubles, shown as "950,50", so one rouble is 10 000 units.
            dialog->findChild<MoneyBox *>("price")->setMoney(Money::fromUnits(9'505'000));
            clickButton(dialog, "ok");
        });
        tab->edit();
        // The edited row stays current after the tree reloads.
        QCOMPARE(tab->tree()->currentRow(), rowNamed(*tab, "Маникюр"));
        QCOMPARE(tab->tree()->treeModel()->indexOfRow(tab->tree()->currentRow(), 7).data().toString(),
                 QStringLiteral("950,50"));
    }

    // The online booking page offers a service once its editor's tick is
    // on; the tree shows which are offered, and the tick comes back as saved.
    void onlineBookingTickIsSavedAndShown()
    {
        auto tab = openTab();
        tab->tree()->setCurrentRow(rowNamed(*tab, "Маникюр"));
        onNextDialog([](QWidget *dialog) {
            auto *online = dialog->findChild<QCheckBox *>("online");
            QVERIFY(!online->isChecked());
            online->setChecked(true);
            saveShot(dialog, "service_editor_online");
            QVERIFY(dialog->sizeHint().width() <= 1024 && dialog->sizeHint().height() <= 560);
            clickButton(dialog, "ok");
        });
        tab->edit();
        // ONLINE is stored as 0 or 1; an unticked service reads 0.
        const auto offered = [this](qint64 kod) {
            return SqlQuery::scalar(db(), "select ONLINE from SSERVICE where KOD = :k", {{"k", kod}}).toInt();
        };
        QCOMPARE(offered(m_manicure), 1);
        QCOMPARE(offered(m_colour), 0);
        DirectoryTreeModel *model = tab->tree()->treeModel();
        QCOMPARE(model->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Онлайн-запись"));
        QCOMPARE(model->indexOfRow(rowNamed(*tab, "Маникюр"), 10).data().toString(), QStringLiteral("да"));
        QCOMPARE(model->indexOfRow(rowNamed(*tab, "Окрашивание"), 10).data().toString(), QString());
        // Screenshots at both sizes show how the new column fits.
        for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
            tab->resize(size);
            saveShot(tab.get(), QStringLiteral("service_directory_online_%1x%2").arg(size.width()).arg(size.height()));
        }

        // edit() reopens the current row, which is still Маникюр, so the saved tick comes back
        // checked.
        onNextDialog([](QWidget *dialog) {
            auto *online = dialog->findChild<QCheckBox *>("online");
            QVERIFY(online->isChecked());
            online->setChecked(false);
            clickButton(dialog, "ok");
        });
        tab->edit();
        QCOMPARE(offered(m_manicure), 0);
    }

    // Each data row pairs a set of rights with a button name that those rights forbid.
    void commandsNeedTheirRights_data() { addDirectoryRightsRows(); }

    void commandsNeedTheirRights()
    {
        QFETCH(DirectoryRights, rights);
        QFETCH(QString, command);
        m_fmSpravkaUslug->setRights(rights);
        // Rights must be set before the tab opens.
        auto tab = openTab();   // the tab takes its rights from the long-lived window
        tab->tree()->setCurrentRow(rowNamed(*tab, "Маникюр"));
        const qint64 before = SqlQuery::scalar(db(), "select count(*) from SSERVICE where SERVICEDELETE = 0").toLongLong();
        // The command is pressed by its button's object name; the only result allowed is the
        // no-rights message, and the count of undeleted services must not change.
        clickButton(tab.get(), command.toLatin1().constData());
        QCOMPARE(m_f->prompt().messages, QStringList({noRightsMessage()}));
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SSERVICE where SERVICEDELETE = 0").toLongLong(), before);
    }

    void deleteOnlyMarksTheRow()
    {
        auto tab = openTab();
        tab->tree()->setCurrentRow(rowNamed(*tab, "Волосы"));
        // The first confirmation is declined and leaves the row alone; the second is accepted.
        m_f->prompt().answers = {false, true};
        tab->remove();
        QCOMPARE(rowNamed(*tab, "Волосы") >= 0, true);
        tab->remove();
        QCOMPARE(m_f->prompt().messages,
                 QStringList({"Вы действительно хотите удалить запись?", "Вы действительно хотите удалить запись?"}));
        // Deleting sets SERVICEDELETE to 1 instead of removing the row.
        QCOMPARE(SqlQuery::scalar(db(), "select SERVICEDELETE from SSERVICE where KOD = :k", {{"k", m_hair}}).toInt(), 1);
        // What was inside the group keeps its parent and is shown at the top.
        QCOMPARE(shownNames(*tab), QStringList({"Стрижки", "Стрижка женская", "Стрижка мужская", "Окрашивание", "Маникюр"}));
        // Окрашивание still points at the deleted group yet shows at the top.
        QCOMPARE(SqlQuery::scalar(db(), "select KOD_TOP from SSERVICE where KOD = :k", {{"k", m_colour}}).toLongLong(), m_hair);
    }

    void searchFindsNamesByTheirBeginning()
    {
        auto tab = openTab();
        tab->searchBox()->edit()->setText("стр");
        // Return in the box runs the same search as search().
        QTest::keyClick(tab->searchBox()->edit(), Qt::Key_Return);
        // Groups are found too; what is found without its group shows at the top.
        QCOMPARE(shownNames(*tab), QStringList({"Стрижки", "Стрижка женская", "Стрижка мужская"}));
        // Matching ignores case: "МАНИ" finds Маникюр.
        tab->searchBox()->edit()->setText("МАНИ");
        tab->search();
        QCOMPARE(shownNames(*tab), QStringList({"Маникюр"}));
        // "%" is matched as a literal character, not a wildcard, so nothing is found.
        tab->searchBox()->edit()->setText("%");
        tab->search();
        QCOMPARE(shownNames(*tab), QStringList());
        // A blank query brings back all six rows.
        tab->searchBox()->edit()->setText(" ");
        tab->search();
        QCOMPARE(shownNames(*tab).size(), 6);
    }

    void chooserGivesTheCheckedServices()
    {
        // The promotion covers the whole month from 9:00 to 12:00 (9*3600 to 12*3600 seconds) at
        // 15% and applies only to the women's haircut.
        Promotions::add(db(), {"Утро", QDate(2026, 3, 1), QDate(2026, 3, 31), 9 * 3600, 12 * 3600, 15, {m_womens}});
        onNextDialog([this](QWidget *dialog) {
            TfmSpravkaUslug &fm = *m_fmSpravkaUslug;
            QVERIFY(dialog->findChild<QWidget *>("chooserBar")->isVisible());
            DirectoryTreeModel &model = *fm.tree()->treeModel();
            // The chooser reuses the window's own tree model, so it is read through
            // m_fmSpravkaUslug.
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
            const QModelIndex cuts = model.indexOfRow(rowNamed(fm, "Стрижки"), model.treeColumn());
            // Checking a group checks everything below it, and its parent becomes partly checked.
            QVERIFY(model.setData(cuts, Qt::Checked, Qt::CheckStateRole));
            model.setData(model.indexOfRow(rowNamed(fm, "Маникюр"), model.treeColumn()), Qt::Checked, Qt::CheckStateRole);
            QCOMPARE(model.checkState(rowNamed(fm, "Стрижка мужская")), Qt::Checked);
            QCOMPARE(model.checkState(rowNamed(fm, "Волосы")), Qt::PartiallyChecked);
            saveShot(dialog, "service_chooser");
            clickButton(dialog, "choose");
        });
        // At 10:30 the morning promotion is in force, so the first chosen row carries pr 15 and
        // "Акция 15%".
        QVERIFY(m_fmSpravkaUslug->chooseAt(QDateTime(QDate(2026, 3, 10), QTime(10, 30))));
        QCOMPARE(m_fmSpravkaUslug->chooseButton()->text(), QStringLiteral("Выбрать"));
        const Dataset chosen = m_fmSpravkaUslug->chosenServices();
        QStringList names;
        for (int row = 0; row < chosen.rowCount(); ++row)
            names << chosen.text(row, u"SERVICENAME");
        // Groups are never taken; what is below a checked group is.
        QCOMPARE(names, QStringList({"Стрижка женская", "Стрижка мужская", "Маникюр"}));
        QCOMPARE(chosen.text(0, u"C_SERVICEPRICE"), QStringLiteral("1 250,00"));
        QCOMPARE(chosen.integer(0, u"pr"), 15);
        QCOMPARE(chosen.text(0, u"strAction"), QStringLiteral("Акция 15%"));

        // Marks do not outlive a choice; closing the chooser is no choice.
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(m_fmSpravkaUslug->tree()->treeModel()->checkedRows(), QList<int>());
            dialog->close();
        });
        // Closing the dialog without pressing choose makes choose() return false.
        QVERIFY(!m_fmSpravkaUslug->choose());
    }

    void ellipsisListsThePromotionsInForce()
    {
        // At 11:00 Утро (9–12) and Весна (10–20) are in force and Вечер (18–20) is not, so the
        // list has two rows.
        Promotions::add(db(), {"Утро", QDate(2026, 3, 1), QDate(2026, 3, 31), 9 * 3600, 12 * 3600, 15, {m_womens}});
        Promotions::add(db(), {"Весна", QDate(2026, 3, 1), QDate(2026, 3, 31), 10 * 3600, 20 * 3600, 20, {m_womens}});
        Promotions::add(db(), {"Вечер", QDate(2026, 3, 1), QDate(2026, 3, 31), 18 * 3600, 20 * 3600, 30, {m_womens}});
        onNextDialog([this](QWidget *dialog) {
            TfmSpravkaUslug &fm = *m_fmSpravkaUslug;
            fm.tree()->setCurrentRow(rowNamed(fm, "Стрижка женская"));
            onNextDialog([](QWidget *info) {
                // The title carries the moment chooseAt was given.
                QCOMPARE(info->windowTitle(), QStringLiteral("Действующие услугу на 10.03.2026 11:00"));
                const DatasetModel *rows = static_cast<TfmInfoAction *>(info)->rows();
                QCOMPARE(rows->rowCount(), 2);
                QCOMPARE(rows->index(1, 0).data().toString(), QStringLiteral("Весна"));
                // Column 3 is Весна's start, 10*3600 seconds shown as a time.
                QCOMPARE(rows->index(1, 3).data().toString(), QStringLiteral("10:00:00"));
                clickButton(info, "ok");
            });
            fm.showPromotions();
            clickButton(dialog, "choose");
        });
        QVERIFY(m_fmSpravkaUslug->chooseAt(QDateTime(QDate(2026, 3, 10), QTime(11, 0))));
    }

    void tabLeftOpenShowsThePromotionsOfTheMomentItIsRefreshed()
    {
        // The promotion runs from 14:00 to 18:00 at 20%.
        Promotions::add(db(), {"День", QDate(2026, 3, 1), QDate(2026, 3, 31), 14 * 3600, 18 * 3600, 20, {m_womens}});
        QDateTime now(QDate(2026, 3, 10), QTime(9, 30));
        auto tab = std::make_unique<TfmMDIUslugi>(*m_fmSpravkaUslug);
        // The clock is replaced before the tab is shown, so the first load already reads 9:30 and
        // finds no promotion.
        tab->clock = [&now] { return now; };
        tab = m_f->show(std::move(tab), {1000, 520});
        const auto action = [&] {
            return tab->tree()->treeModel()->dataset().text(rowNamed(*tab, "Стрижка женская"), u"strAction");
        };
        QCOMPARE(action(), QString());

        now = QDateTime(QDate(2026, 3, 10), QTime(15, 0));
        // refresh re-reads the clock: 15:00 is inside 14–18, so the cell shows 20%.
        tab->refresh();
        QCOMPARE(action(), QStringLiteral("Акция 20%"));
        // The ellipsis of the cell opens the promotions in force at the same moment.
        onNextDialog([&](QWidget *info) {
            QCOMPARE(info, static_cast<QWidget *>(tab->fmInfoAction()));
            QCOMPARE(info->windowTitle(), QStringLiteral("Действующие услугу на 10.03.2026 15:00"));
            QCOMPARE(tab->fmInfoAction()->rows()->rowCount(), 1);
            clickButton(info, "ok");
        });
        const DirectoryTreeModel &model = *tab->tree()->treeModel();
        auto *ellipsis = qobject_cast<EllipsisDelegate *>(tab->tree()->itemDelegateForColumn(9));
        QVERIFY(ellipsis);
        // The signal is emitted directly, as a click on the ellipsis in column 9 would emit it;
        // the tab answers by selecting that row and opening fmInfoAction.
        Q_EMIT ellipsis->clicked(model.indexOfRow(rowNamed(*tab, "Стрижка женская"), 9));
        QCOMPARE(tab->tree()->currentRow(), rowNamed(*tab, "Стрижка женская"));

        now = QDateTime(QDate(2026, 3, 10), QTime(18, 0));
        // At 18:00 the promotion is gone, so its end is exclusive.
        tab->refresh();
        QCOMPARE(action(), QString());
    }

    void printGivesTheWholeCatalogue()
    {
        auto tab = openTab();
        tab->searchBox()->edit()->setText("Мани");
        tab->search();
        // Printing takes every row, whatever the search filter.
        tab->print();
        const QStringList files = m_f->printed("Услуги*.xlsx");
        QCOMPARE(files.size(), 1);
        const XlsxCells sheet(files.first());
        // The first four bands are skipped; the two groups come before the four services.
        QCOMPARE(sheet.bands().mid(4), QStringList({"Group", "Group", "Line", "Line", "Line", "Line"}));
        QCOMPARE(sheet.text("C5"), QStringLiteral("Волосы"));
        // The window keeps what it was searching for.
        QCOMPARE(shownNames(*tab), QStringList({"Маникюр"}));
        QCOMPARE(m_f->prompt().messages, QStringList());
    }
};

// Runs the suite under a QApplication, as widget tests need.
QTEST_MAIN(TestServiceDirectoryWindow)
#include "tst_service_directory_window.moc"
