/*
 * Drives the subscription-type directory tab through its user interface. Each test gets a fresh
 * WindowFixture holding one service group, two services and one five-visit type, then opens
 * TfmMDIAbonement over TfmSpravkaAbonenvent. Modal dialogs are answered by onNextDialog handlers,
 * each registered before the call that opens its dialog. Assertions read both what the grid and
 * tree show and what SABONEMENT and SASERVICE hold, where one visit's price of 800,00 is stored as
 * 8000000. The fixture's prompt records each message shown and supplies scripted answers to
 * confirmations.
 */
#include "catalogues/service_catalogue.h"
#include "catalogues/subscription_types.h"
#include "catalogues/ui/service_directory_window.h"
#include "catalogues/ui/subscription_directory_window.h"
#include "catalogues/ui/subscription_lines_model.h"
#include "catalogues/ui/subscription_type_dialog.h"
#include "core/db/sql_query.h"
#include "core/rights.h"
#include "core/ui/directory_tree_model.h"
#include "core/ui/directory_tree_view.h"
#include "core/ui/money_box.h"
#include "support/directory_rights_rows.h"
#include "support/joined_column.h"
#include "support/modal_step.h"
#include "support/window_fixture.h"
#include "support/xlsx_cells.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Finds the tree row whose aservicename matches. Type rows and the service rows under them both
// carry that column, so "Утро" and "Маникюр" can each be found. Callers check for a non-negative
// row to know the name is shown.
int rowNamed(const TfmSpravkaAbonenvent &window, const QString &name)
{
    const Dataset &rows = window.tree()->treeModel()->dataset();
    return window.tree()->findRow([&](int row) { return rows.text(row, u"aservicename") == name; });
}

// What the tree shows in a column for the row named `name`.
QString shown(const TfmSpravkaAbonenvent &window, const QString &name, int column)
{
    const DirectoryTreeModel &model = *window.tree()->treeModel();
    // Column 3 is read as a type's total price and column 2 as its total cost.
    return model.indexOfRow(rowNamed(window, name), column).data().toString();
}

// Reads the display text of the lines grid in a type dialog as the user sees it, for example "5
// 000,00", with a space between thousands and a comma before kopecks.
QString cell(QWidget *dialog, int row, int column)
{
    auto *grid = dialog->findChild<QTableView *>("grid");
    return grid->model()->index(row, column).data().toString();
}

// Types a line's price into the grid's editor and posts it with Enter.
void typePrice(QWidget *dialog, int row, double amount)
{
    auto *grid = dialog->findChild<QTableView *>("grid");
    const QModelIndex index = grid->model()->index(row, SubscriptionLinesModel::Price);
    // The editor exists only once edit() opens it on the current cell; indexWidget then hands it
    // back as a MoneyBox.
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto *editor = qobject_cast<MoneyBox *>(grid->indexWidget(index));
    QVERIFY(editor);
    editor->setValue(amount);
    QTest::keyClick(editor, Qt::Key_Return);
    // Pending events are processed so that whatever Return set in motion has run before the caller
    // reads the cell back.
    QCoreApplication::processEvents();
}

} // namespace

// Every slot runs between init and cleanup, so each test starts from the same catalogue and the
// same two windows with full rights.
class TestSubscriptionDirectoryWindow : public QObject
{
    Q_OBJECT

private:
    // Owns the database, the data module and the prompt recorder; it is released last in cleanup.
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<TfmSpravkaUslug> m_fmSpravkaUslug;
    std::unique_ptr<TfmSpravkaAbonenvent> m_fmSpravkaAbonenvent;
    // Keys of the "Волосы" group and the "Утро" type that init creates.
    qint64 m_hair = 0, m_morning = 0;

    Database &db() { return m_f->db(); }
    // Runs a one-value query with its single :kod parameter bound to kod.
    QVariant stored(const QString &sql, qint64 kod) { return SqlQuery::scalar(db(), sql, {{"kod", kod}}); }

    // Adds a one-hour service with cost and price in whole roubles, writes share into
    // SERVICEPRSALARY, and returns the new key.
    qint64 service(const QString &name, qint64 group, qint64 cost, qint64 price, double share)
    {
        ServiceData s;
        s.SERVICENAME = name;
        s.KOD_TOP = group;
        s.SERVICETIME = 3600;
        s.SERVICESUMMA = Money::fromRoubles(cost);
        s.SERVICEPRICE = Money::fromRoubles(price);
        s.SERVICEPRSALARY = share;
        return ServiceCatalogue::addService(db(), s);
    }

    std::unique_ptr<TfmMDIAbonement> openTab()
    {
        // Tests that change rights do so on the directory window before calling this.
        return m_f->open<TfmMDIAbonement>({900, 460}, *m_fmSpravkaAbonenvent);
    }

private Q_SLOTS:
    void init()
    {
        // A new fixture for each test keeps one test's rows out of the next.
        m_f = std::make_unique<WindowFixture>();
        m_hair = ServiceCatalogue::addGroup(db(), -1, "Волосы");
        // Стрижка sits in the Волосы group while Укладка is given group -1, so the chooser later
        // offers a group next to a loose service.
        service("Стрижка", m_hair, 300, 1000, 40);
        service("Укладка", -1, 100, 500, 30);
        // The one existing type: five visits of Маникюр at 800,00 a visit, with a cost of 200,00.
        m_morning = SubscriptionTypes::add(
            db(), {"Утро", 5, {{"Маникюр", 3600, Money::fromRoubles(200), Money::fromRoubles(800), 25}}});
        m_fmSpravkaUslug = std::make_unique<TfmSpravkaUslug>(m_f->dm());
        m_fmSpravkaUslug->setRights({true, true, true});
        // The subscription window is built from the service window, so the service window must
        // exist first; both are given all three rights.
        m_fmSpravkaAbonenvent = std::make_unique<TfmSpravkaAbonenvent>(m_f->dm(), *m_fmSpravkaUslug);
        m_fmSpravkaAbonenvent->setRights({true, true, true});
    }

    void cleanup()
    {
        // Released in the reverse order of init: the subscription window goes before the service
        // window it was built from, and the fixture goes last because both windows use its data
        // module.
        m_fmSpravkaAbonenvent.reset();
        m_fmSpravkaUslug.reset();
        m_f.reset();
    }

    void addPicksServicesAndStoresThePriceOfOneVisit()
    {
        auto tab = openTab();
        QCOMPARE(tab->windowTitle(), QStringLiteral("Справочник абонементов"));
        // The handler is registered before tab->add() below, because that call opens the dialog.
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Абонемент"));
            QCOMPARE(dialog->findChild<QSpinBox *>("count")->value(), 1);
            // The count is set before services are picked, so each line comes in for five visits:
            // Стрижка costs 300,00 × 5 = 1 500,00 and is priced at 1 000,00 × 5 = 5 000,00, while
            // Укладка is priced at 500,00 × 5 = 2 500,00.
            dialog->findChild<QSpinBox *>("count")->setValue(5);
            // The whole group "Волосы" and "Укладка" are checked: the group itself is no line.
            onNextDialog([](QWidget *chooser) {
                auto *tree = chooser->findChild<DirectoryTreeView *>("tree");
                DirectoryTreeModel &model = *tree->treeModel();
                const Dataset &rows = model.dataset();
                for (const char *name : {"Волосы", "Укладка"}) {
                    // The chooser's dataset names the column SERVICENAME, in upper case, unlike
                    // the directory's aservicename.
                    const int row = tree->findRow([&](int r) { return rows.text(r, u"SERVICENAME") == name; });
                    QVERIFY(model.setData(model.indexOfRow(row, model.treeColumn()), Qt::Checked, Qt::CheckStateRole));
                }
                clickButton(chooser, "choose");
            });
            // The chooser's handler is registered before this click because the click opens the
            // chooser.
            clickButton(dialog, "addService");
            QCOMPARE(dialog->findChild<QTableView *>("grid")->model()->rowCount(), 2);
            QCOMPARE(cell(dialog, 0, SubscriptionLinesModel::Name), QStringLiteral("Стрижка"));
            QCOMPARE(cell(dialog, 0, SubscriptionLinesModel::Count), QStringLiteral("5"));
            QCOMPARE(cell(dialog, 0, SubscriptionLinesModel::Cost), QStringLiteral("1 500,00"));
            QCOMPARE(cell(dialog, 0, SubscriptionLinesModel::Price), QStringLiteral("5 000,00"));
            QCOMPARE(cell(dialog, 1, SubscriptionLinesModel::Price), QStringLiteral("2 500,00"));

            // Enter posts the typed price and leaves the dialog open.
            typePrice(dialog, 0, 4000);
            QVERIFY(dialog->isVisible());
            QCOMPARE(cell(dialog, 0, SubscriptionLinesModel::Price), QStringLiteral("4 000,00"));
            // Profit is price less cost: 4 000,00 − 1 500,00 = 2 500,00.
            QCOMPARE(cell(dialog, 0, SubscriptionLinesModel::Profit), QStringLiteral("2 500,00"));
            // The totals cover both lines: count 5 + 5 = 10, cost 1 500,00 + 500,00 = 2 000,00,
            // price 4 000,00 + 2 500,00 = 6 500,00, and profit 6 500,00 − 2 000,00 = 4 500,00.
            QCOMPARE(dialog->findChild<QLabel *>("totals")->text(),
                     QStringLiteral("Итого: кол-во 10, себестоимость 2 000,00, цена 6 500,00, прибыль 4 500,00"));

            // While the name is still empty, OK is refused with a message and the dialog stays
            // open.
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages, QStringList({"Укажите название абонента!"}));
            dialog->findChild<QLineEdit *>("name")->setText("Красота");
            saveShot(dialog, "subscription_type_dialog");
            clickButton(dialog, "ok");
        });
        tab->add();
        const qint64 kod = tab->currentKod();
        // After the save, the new type is current in the tab, and it is not the type made in init.
        QVERIFY(kod != 0 && kod != m_morning);
        QCOMPARE(stored("select abonementcount from SABONEMENT where kod = :kod", kod).toLongLong(), 5);
        // Each line stores the price of one visit. 4 000,00 / 5 = 800,00 is stored as 8000000, and
        // 2 500,00 / 5 = 500,00 as 5000000.
        QCOMPARE(joinedColumn(db(), "select aserviceprice from SASERVICE where kod_sabonement = :kod order by kod", " ",
                              {{"kod", kod}}),
                 QStringLiteral("8000000 5000000"));
        // The tree shows the new type's total price in column 3 and its total cost in column 2.
        QCOMPARE(shown(*tab, "Красота", 3), QStringLiteral("6 500,00"));
        QCOMPARE(shown(*tab, "Красота", 2), QStringLiteral("2 000,00"));
        saveShot(tab.get(), "subscription_directory");
    }

    void aChangeOfVisitsRepricesEveryLineAndFourDecimalsSurviveASave()
    {
        auto tab = openTab();
        tab->tree()->setCurrentRow(rowNamed(*tab, "Утро"));
        // A price of 1000 for three visits is 333.3333 a visit, kept as it is.
        onNextDialog([](QWidget *dialog) {
            // Утро opens showing 5 visits × 800,00 = 4 000,00.
            QCOMPARE(dialog->findChild<QLineEdit *>("name")->text(), QStringLiteral("Утро"));
            QCOMPARE(cell(dialog, 0, SubscriptionLinesModel::Price), QStringLiteral("4 000,00"));
            typePrice(dialog, 0, 3500);
            // The count is changed after typing, to see whether the typed 3 500,00 or the stored
            // visit price wins.
            dialog->findChild<QSpinBox *>("count")->setValue(3);
            // The typed price gives way to the stored price of one visit.
            QCOMPARE(cell(dialog, 0, SubscriptionLinesModel::Count), QStringLiteral("3"));
            // 800,00 × 3 visits.
            QCOMPARE(cell(dialog, 0, SubscriptionLinesModel::Price), QStringLiteral("2 400,00"));
            // Saved while the price is still being typed: the typed price counts.
            auto *grid = dialog->findChild<QTableView *>("grid");
            const QModelIndex price = grid->model()->index(0, SubscriptionLinesModel::Price);
            grid->edit(price);
            // The editor is left open with no Return, so OK must take its value from the open
            // editor.
            qobject_cast<MoneyBox *>(grid->indexWidget(price))->setValue(1000);
            clickButton(dialog, "ok");
        });
        tab->edit();
        const char *visitPrice = "select aserviceprice from SASERVICE where kod_sabonement = :kod";
        // 1 000,00 / 3 = 333,3333, stored as 3333333 with no rounding to kopecks.
        QCOMPARE(stored(visitPrice, m_morning).toLongLong(), 3'333'333);
        // The line keeps the 3600 seconds given when the type was made.
        QCOMPARE(stored("select aservicetime from SASERVICE where kod_sabonement = :kod", m_morning).toLongLong(), 3600);

        // Opened and saved untouched, the price of one visit stays to the fourth decimal.
        onNextDialog([](QWidget *dialog) {
            QCOMPARE(cell(dialog, 0, SubscriptionLinesModel::Price), QStringLiteral("1 000,00"));
            clickButton(dialog, "ok");
        });
        // A double click on the type's row opens the same dialog; 333,3333 × 3 = 999,9999 is
        // displayed as 1 000,00.
        Q_EMIT tab->tree()->doubleClicked(tab->tree()->treeModel()->indexOfRow(rowNamed(*tab, "Утро")));
        QCOMPARE(stored(visitPrice, m_morning).toLongLong(), 3'333'333);
        // The edited type is still the current row after the save.
        QCOMPARE(tab->currentKod(), m_morning);

        // A line removed only once the user agrees.
        onNextDialog([this](QWidget *dialog) {
            auto *grid = dialog->findChild<QTableView *>("grid");
            grid->setCurrentIndex(grid->model()->index(0, 0));
            // The first confirmation is answered no, so the first click keeps the only line and
            // the second click removes it.
            m_f->prompt().answers = {false};
            clickButton(dialog, "removeService");
            QCOMPARE(grid->model()->rowCount(), 1);
            clickButton(dialog, "removeService");
            QCOMPARE(grid->model()->rowCount(), 0);
            QCOMPARE(m_f->prompt().messages, QStringList(2, QStringLiteral("Вы действительно хотите удалить услугу?")));
            // Cancel discards the removal, so the table still holds its one line afterwards.
            clickButton(dialog, "cancel");
        });
        tab->edit();
        QCOMPARE(stored("select count(*) from SASERVICE where kod_sabonement = :kod", m_morning).toLongLong(), 1);
    }

    void aServiceRowIsNeitherEditedNorDeleted()
    {
        auto tab = openTab();
        tab->tree()->setCurrentRow(rowNamed(*tab, "Маникюр"));
        // A service row under a type carries no type key, so currentKod is 0 and both commands
        // below refuse, each with its own message.
        QCOMPARE(tab->currentKod(), 0);
        tab->edit();
        tab->remove();
        QCOMPARE(m_f->prompt().messages,
                 QStringList({"Выберите абонемент для редактирования!\nИзменять можно только весь абонемент.",
                              "Выберите абонемент для удаления!\nУдалить можно только весь абонемент."}));
        // The type's service line is untouched.
        QCOMPARE(stored("select count(*) from SASERVICE where kod_sabonement = :kod", m_morning).toLongLong(), 1);
    }

    void deleteAsksFirstAndTakesTheServicesAlong()
    {
        auto tab = openTab();
        tab->tree()->setCurrentRow(rowNamed(*tab, "Утро"));
        // The first confirmation is declined, so the first remove keeps the row and the second one
        // deletes it.
        m_f->prompt().answers = {false};
        tab->remove();
        QVERIFY(rowNamed(*tab, "Утро") >= 0);
        tab->remove();
        QCOMPARE(m_f->prompt().messages, QStringList(2, QStringLiteral("Вы действительно хотите удалить запись?")));
        // Deleting the only type empties the tree, and its SASERVICE lines go along with the
        // SABONEMENT row.
        QCOMPARE(tab->tree()->treeModel()->rowCount(), 0);
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SASERVICE").toLongLong(), 0);
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SABONEMENT").toLongLong(), 0);
    }

    // Each row from the shared helper supplies a rights set and the name of the command button to
    // press under it.
    void commandsNeedTheirRights_data() { addDirectoryRightsRows(); }

    void commandsNeedTheirRights()
    {
        QFETCH(DirectoryRights, rights);
        QFETCH(QString, command);
        m_fmSpravkaAbonenvent->setRights(rights);
        auto tab = openTab();
        tab->tree()->setCurrentRow(rowNamed(*tab, "Утро"));
        // The button is found by its object name, so each command string must name one of the
        // tab's buttons.
        clickButton(tab.get(), command.toLatin1().constData());
        QCOMPARE(m_f->prompt().messages, QStringList({noRightsMessage()}));
        // The type from init is still the only one, whichever command was refused.
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SABONEMENT").toLongLong(), 1);
    }

    void printNeedsNoRightAndListsTheTypes()
    {
        // Every right is withdrawn here, yet printing goes ahead without any message.
        m_fmSpravkaAbonenvent->setRights({false, false, false});
        auto tab = openTab();
        // Another window adds a type: the open tab shows it at once.
        SubscriptionTypes::add(db(), {"Вечер", 2, {}});
        QVERIFY(rowNamed(*tab, "Вечер") >= 0);
        tab->print();
        QVERIFY(m_f->prompt().messages.isEmpty());
        // Collects the workbooks caught under a name starting with Абонементы; one print makes
        // exactly one file.
        const QStringList printed = m_f->printed("Абонементы*.xlsx");
        QCOMPARE(printed.size(), 1);
        const XlsxCells sheet(printed.first());
        // Types are listed from row 5, with the name in column B and the price in column E; Утро's
        // 5 × 800,00 appears as 4000.
        QCOMPARE(sheet.text("B5"), QStringLiteral("Утро"));
        QCOMPARE(sheet.text("E5"), QStringLiteral("4000"));
        QCOMPARE(sheet.text("B6"), QStringLiteral("Вечер"));
    }
};

QTEST_MAIN(TestSubscriptionDirectoryWindow)
#include "tst_subscription_directory_window.moc"
