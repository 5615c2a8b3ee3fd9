/*
 * Tests the goods directory, a tree of groups and goods with each good's deliveries listed below
 * it. init() seeds one group holding Shampoo and Balm, gives Shampoo two deliveries (10 pieces
 * with 4 written off, then 3 more), and builds a full-rights TfmSpravkaMaterial. Most tests open a
 * TfmMDIMaterial tab over it, while the chooser tests call its choose methods directly. Dialogs
 * are answered by onNextDialog callbacks queued before the call that shows them, nested when one
 * dialog opens another. Results are read back from the tree model, from SMATERIAL and from a
 * printed workbook.
 */
#include "catalogues/goods_catalogue.h"
#include "catalogues/ui/goods_directory_window.h"
#include "core/db/sql_query.h"
#include "core/rights.h"
#include "core/ui/directory_tree_model.h"
#include "core/ui/directory_tree_view.h"
#include "core/ui/group_choice.h"
#include "support/directory_rights_rows.h"
#include "support/salon_rows.h"
#include "support/window_fixture.h"

#include "support/modal_step.h"
#include "support/xlsx_cells.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using SalonRows::receipt;
using SalonRows::writeOff;


namespace {

// The rows of the tree in the order shown: the name and the three stock figures.
QList<QStringList> shownRows(const TfmSpravkaMaterial &window)
{
    const DirectoryTreeModel &model = *window.tree()->treeModel();
    QList<QStringList> rows;
    // treeOrder() lists dataset row numbers top to bottom as displayed, so the result follows the
    // tree and not the dataset's own order.
    for (int row : model.treeOrder()) {
        QStringList cells;
        for (int column : {0, 5, 6, 7})
            cells << model.indexOfRow(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

// Finds the tree row whose MATERIALNAME equals name. Delivery rows are found by their
// kod_umaterial instead.
int rowNamed(const TfmSpravkaMaterial &window, const QString &name)
{
    const Dataset &rows = window.tree()->treeModel()->dataset();
    return window.tree()->findRow([&](int row) { return rows.text(row, u"MATERIALNAME") == name; });
}

} // namespace

class TestGoodsDirectoryWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<TfmSpravkaMaterial> m_fmSpravkaMaterial;
    // Keys from init(): the group, the two goods, and the two Shampoo deliveries returned by
    // receipt().
    qint64 m_care = 0, m_shampoo = 0, m_balm = 0, m_first = 0, m_second = 0;

    Database &db() { return m_f->db(); }

    std::unique_ptr<TfmMDIMaterial> openTab()
    {
        return m_f->open<TfmMDIMaterial>({1000, 520}, *m_fmSpravkaMaterial);
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        m_care = GoodsCatalogue::addGroup(db(), -1, "Уход за волосами");
        m_shampoo = GoodsCatalogue::addGood(db(), m_care, "Шампунь");
        m_balm = GoodsCatalogue::addGood(db(), m_care, "Бальзам");
        // First Shampoo delivery, invoice 101, of 10 pieces. The next line writes off 4, leaving
        // 6. The tab is expected to show its two prices as 120,50 and 250,00.
        m_first = receipt(db(), m_shampoo, 10, 101, Money::fromUnits(1'205'000), Money::fromRoubles(250));
        writeOff(db(), m_first, m_shampoo, 4);
        // Second delivery, invoice 102, of 3 pieces with none written off. Shampoo's totals are
        // therefore 13 received, 4 written off and 9 left.
        m_second = receipt(db(), m_shampoo, 3, 102, Money::fromRoubles(130), Money::fromRoubles(260));
        m_fmSpravkaMaterial = std::make_unique<TfmSpravkaMaterial>(m_f->dm());
        m_fmSpravkaMaterial->setRights({true, true, true});
    }

    void cleanup()
    {
        m_fmSpravkaMaterial.reset();
        m_f.reset();
    }

    void tabShowsGoodsWithTheirDeliveries()
    {
        auto tab = openTab();
        QCOMPARE(tab->windowTitle(), QStringLiteral("Справочник товаров"));
        // Reports any breach of the item model rules as a test failure while the tab is open.
        QAbstractItemModelTester tester(tab->tree()->treeModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<QStringList> expected = {
            {"Уход за волосами", "", "", ""},
            {"Шампунь", "13", "4", "9"},
            {"номер накладной: 101", "10", "4", "6"},
            {"номер накладной: 102", "3", "0", "3"},
            {"Бальзам", "0", "0", "0"},
        };
        QCOMPARE(shownRows(*tab), expected);
        const DirectoryTreeModel &model = *tab->tree()->treeModel();
        // Finds the first delivery by its kod_umaterial.
        const int batch = tab->tree()->findRow([&](int row) { return model.dataset().integer(row, u"kod_umaterial") == m_first; });
        QCOMPARE(model.indexOfRow(batch, 3).data().toString(), QStringLiteral("120,50"));
        // Column 3 holds the price passed as 1'205'000 units. It is shown with a decimal comma and
        // right aligned.
        QCOMPARE(model.indexOfRow(batch, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(model.indexOfRow(batch, 4).data().toString(), QStringLiteral("250,00"));
        saveShot(tab.get(), "goods_directory");
        // The tab must fit the 1000-wide window it is opened in, with up to 540 allowed in height.
        QVERIFY(tab->minimumSizeHint().width() <= 1000 && tab->minimumSizeHint().height() <= 540);

        // A delivery written off to the end is gone, with its figures.
        writeOff(db(), m_second, m_shampoo, 3);
        // refresh() reloads the tab. Writing off the last 3 pieces removes delivery 102, so
        // Shampoo drops to 10, 4 and 6, and the list to four rows.
        tab->refresh();
        QCOMPARE(shownRows(*tab).at(1), QStringList({"Шампунь", "10", "4", "6"}));
        QCOMPARE(shownRows(*tab).size(), 4);
    }

    void addsEditsAndDeletes()
    {
        auto tab = openTab();
        // Adding first shows the fmVibGroupMaterial chooser, whose OK opens fmAddEditMaterial.
        // That dialog's callback must therefore be queued inside the chooser's callback, before OK
        // is clicked.
        onNextDialog([this](QWidget *chooser) {
            QCOMPARE(chooser->objectName(), QStringLiteral("fmVibGroupMaterial"));
            onNextDialog([this](QWidget *dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("fmAddEditMaterial"));
                auto *group = dialog->findChild<GroupChoice *>("group");
                group->setKodTop(m_care);
                dialog->findChild<QLineEdit *>("name")->setText("Маска для волос");
                clickButton(dialog, "ok");
            });
            clickButton(chooser, "ok");
        });
        tab->add();
        // The new good's key is read back by name. It must sit under the hair care group and be
        // the tab's current row.
        const qint64 mask = SqlQuery::scalar(db(), "select KOD from SMATERIAL where MATERIALNAME = 'Маска для волос'").toLongLong();
        QCOMPARE(SqlQuery::scalar(db(), "select KOD_TOP from SMATERIAL where KOD = :k", {{"k", mask}}).toLongLong(), m_care);
        QCOMPARE(tab->tree()->currentRow(), rowNamed(*tab, "Маска для волос"));

        // A group cannot be put under itself: its own name is not offered.
        tab->tree()->setCurrentRow(rowNamed(*tab, "Уход за волосами"));
        onNextDialog([](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("fmAddEditGroupMaterial"));
            QCOMPARE(dialog->findChild<GroupChoice *>("group")->count(), 1);
            dialog->findChild<QLineEdit *>("name")->setText("Уход");
            clickButton(dialog, "ok");
        });
        tab->edit();
        QCOMPARE(SqlQuery::scalar(db(), "select MATERIALNAME from SMATERIAL where KOD = :k", {{"k", m_care}}).toString(),
                 QStringLiteral("Уход"));

        // Deliveries belong to the goods movement journal.
        tab->tree()->setCurrentRow(tab->tree()->findRow([&](int row) {
            return tab->tree()->treeModel()->dataset().integer(row, u"kod_umaterial") == m_first;
        }));
        // On a delivery row both edit and remove refuse with the same message, which is why two
        // copies are expected.
        tab->edit();
        tab->remove();
        QCOMPARE(m_f->prompt().messages, QStringList(2, "Поставки товара ведутся в журнале учета движения товаров!"));

        // Deleting a group removes only its row; its goods show at the top.
        m_f->prompt().messages.clear();
        tab->tree()->setCurrentRow(rowNamed(*tab, "Уход"));
        tab->remove();
        // Only the delete question is expected, because the earlier messages were cleared just
        // before.
        QCOMPARE(m_f->prompt().messages, QStringList({"Вы действительно хотите удалить запись?"}));
        // Four rows before the delete (the group, Shampoo, Balm and the mask) leave three.
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SMATERIAL").toLongLong(), 3);
        QCOMPARE(shownRows(*tab).first().first(), QStringLiteral("Шампунь"));
    }

    void commandsNeedTheirRights_data() { addDirectoryRightsRows(); }

    void commandsNeedTheirRights()
    {
        QFETCH(DirectoryRights, rights);
        QFETCH(QString, command);
        m_fmSpravkaMaterial->setRights(rights);
        auto tab = openTab();
        // Balm is made current so each command has a row to act on. All three SMATERIAL rows must
        // remain.
        tab->tree()->setCurrentRow(rowNamed(*tab, "Бальзам"));
        clickButton(tab.get(), command.toLatin1().constData());
        QCOMPARE(m_f->prompt().messages, QStringList({noRightsMessage()}));
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SMATERIAL").toLongLong(), 3);
    }

    void chooserOfDeliveries()
    {
        // chooseBatches() shows the directory itself as the chooser, so the callback works on
        // m_fmSpravkaMaterial's tree rather than on the dialog's children.
        onNextDialog([this](QWidget *dialog) {
            TfmSpravkaMaterial &fm = *m_fmSpravkaMaterial;
            DirectoryTreeModel &model = *fm.tree()->treeModel();
            // Checking a good checks its deliveries.
            model.setCheckState(rowNamed(fm, "Шампунь"), Qt::Checked);
            // The group is only partly checked because Balm stays unchecked.
            QCOMPARE(model.checkState(rowNamed(fm, "Уход за волосами")), Qt::PartiallyChecked);
            saveShot(dialog, "goods_chooser");
            clickButton(dialog, "choose");
        });
        QVERIFY(m_fmSpravkaMaterial->chooseBatches());
        const Dataset batches = m_fmSpravkaMaterial->chosenBatches();
        // There are two rows, one per Shampoo delivery, in the order received. The first carries
        // the good's name, the good's key in KOD_TOP, both prices as text, and 6 left (10 received
        // less 4 written off).
        QCOMPARE(batches.rowCount(), 2);
        QCOMPARE(batches.integer(0, u"kod_umaterial"), m_first);
        QCOMPARE(batches.text(0, u"mname"), QStringLiteral("Шампунь"));
        QCOMPARE(batches.text(0, u"mpricestr"), QStringLiteral("250,00"));
        QCOMPARE(batches.text(0, u"matpricestr"), QStringLiteral("120,50"));
        QCOMPARE(batches.integer(0, u"KOD_TOP"), m_shampoo);
        QCOMPARE(batches.integer(0, u"ostatok"), 6);
        QCOMPARE(batches.integer(1, u"kod_umaterial"), m_second);
    }

    // «Выбрать» with nothing ticked says so and keeps the chooser open;
    // «Отмена» leaves it without a choice.
    void chooserOfDeliveriesWantsATickAndCanBeCancelled()
    {
        onNextDialog([this](QWidget *dialog) {
            QVERIFY(dialog->findChild<QPushButton *>("cancelChoice")->isVisible());
            clickButton(dialog, "choose");
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages,
                     QStringList({"Ничего не отмечено: отметьте галочкой товары или их поставки."}));
            clickButton(dialog, "cancelChoice");
        });
        QVERIFY(!m_fmSpravkaMaterial->chooseBatches());
    }

    void chooserOfOneGood()
    {
        onNextDialog([this](QWidget *dialog) {
            TfmSpravkaMaterial &fm = *m_fmSpravkaMaterial;
            // In the single-good chooser, groups take no check marks.
            QVERIFY(!fm.tree()->treeModel()->checkGroups());
            // Deliveries are not offered when a good is wanted.
            QCOMPARE(shownRows(fm).size(), 3);
            fm.tree()->setCurrentRow(rowNamed(fm, "Уход за волосами"));
            // With the group current, choose is refused with a message and the chooser stays up.
            // Choosing Balm then closes it.
            clickButton(dialog, "choose");
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages, QStringList({"Выберите только товары!"}));
            fm.tree()->setCurrentRow(rowNamed(fm, "Бальзам"));
            clickButton(dialog, "choose");
        });
        QVERIFY(m_fmSpravkaMaterial->chooseGood());
        // chosenGood() gives a one-row dataset with the good's KOD and MATERIALNAME.
        const Dataset good = m_fmSpravkaMaterial->chosenGood();
        QCOMPARE(good.rowCount(), 1);
        QCOMPARE(good.integer(0, u"KOD"), m_balm);
        QCOMPARE(good.text(0, u"MATERIALNAME"), QStringLiteral("Бальзам"));
    }

    void printListsTheGoods()
    {
        auto tab = openTab();
        tab->print();
        // print() writes an xlsx workbook, found through the fixture by its name pattern, and
        // exactly one is expected.
        const QStringList files = m_f->printed("Материалы*.xlsx");
        QCOMPARE(files.size(), 1);
        const XlsxCells sheet(files.first());
        // From the fifth band on come one group band and one line band per good. Row 6 holds
        // Shampoo, with 9 left in column G (13 received less 4 written off).
        QCOMPARE(sheet.bands().mid(4), QStringList({"Group", "Line", "Line"}));
        QCOMPARE(sheet.text("B6"), QStringLiteral("Шампунь"));
        QCOMPARE(sheet.text("G6"), QStringLiteral("9"));
    }
};

QTEST_MAIN(TestGoodsDirectoryWindow)
#include "tst_goods_directory_window.moc"
