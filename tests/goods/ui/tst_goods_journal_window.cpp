/*
 * Drives the goods journal window through the main window, with the catalogue and goods windows
 * registered. Each test slot gets a fresh WindowFixture, one good and the journal opened by its
 * menu command. A modal dialog blocks the command that opens it, so each test registers
 * onNextDialog handlers before that command; nested handlers script the choosers a dialog opens in
 * turn. Messages the user would see are collected in the fixture's prompt, and queued answers
 * stand in for replies. Rows are seeded through GoodsMovement or raw SQL, and results are checked
 * with SQL and grid cells.
 */
#include "catalogues/goods_catalogue.h"
#include "catalogues/ui/catalogues_windows.h"
#include "core/counters.h"
#include "core/db/dataset_model.h"
#include "core/db/sql_query.h"
#include "core/rights.h"
#include "core/ui/command_panel.h"
#include "core/ui/directory_tree_model.h"
#include "core/ui/directory_tree_view.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/main_window.h"
#include "goods/goods_movement.h"
#include "goods/ui/goods_journal_window.h"
#include "goods/ui/goods_windows.h"
#include "core/ui/directory_chooser.h"
#include "support/modal_step.h"
#include "support/salon_rows.h"
#include "support/window_fixture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <memory>

class TestGoodsJournalWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<TfmMain> m_main;
    TfmZurnalMaterial *m_journal = nullptr;
    qint64 m_cream = 0;
    // Rows are dated today, and the period test counts days back and forward from here.
    const QDate m_today = QDate::currentDate();

    Database &db() { return m_f->db(); }
    qint64 count(const QString &sql) { return SqlQuery::scalar(db(), sql).toLongLong(); }

    // Adds a batch dated today at 250 roubles with GoodsMovement, past the dialog, and returns its
    // key.
    qint64 receipt(qint64 pieces, qint64 num)
    {
        ReceiptData r;
        r.num = num;
        r.dt = m_today;
        r.kod_smaterial = m_cream;
        r.materialcount = pieces;
        r.price = Money::fromRoubles(250);
        return GoodsMovement::addReceipt(db(), r);
    }
    qint64 writeOff(qint64 batch, qint64 pieces)
    {
        return GoodsMovement::addWriteOff(db(), {.dt = m_today, .kod_umaterial = batch, .materialcount = pieces,
                                                 .fio = {}, .prim = {}});
    }
    // Reads a grid cell's display text through the page's model.
    static QString cell(GoodsMovementPage *page, int row, int column)
    {
        return page->grid()->model()->index(row, column).data().toString();
    }
    // Picks the row of a batch in the stock window and chooses it.
    static void chooseBatch(QWidget *stock, qint64 batch)
    {
        // QVERIFY in this void helper returns only from the helper, so a missing grid shows up
        // later as a failed comparison in the caller.
        auto *grid = stock->findChild<FlatListView *>("grid");
        QVERIFY(grid);
        grid->setCurrentRow(grid->findKey(batch));
        clickButton(stock, "ok");
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        m_cream = GoodsCatalogue::addGood(db(), -1, QStringLiteral("Крем для рук"));
        // The registrations make the catalogue and goods windows reachable from the main window's
        // commands.
        m_main = m_f->mainWindow({Catalogues::registerWindows, Goods::registerWindows});
        m_main->resize(1100, 600);
        m_main->show();
        m_main->run(MenuCommand::ZurnalMaterial);
        // The command has already opened the journal; openWindow returns it, and the cast fails if
        // something else answered.
        m_journal = qobject_cast<TfmZurnalMaterial *>(m_main->openWindow(MenuCommand::ZurnalMaterial));
        QVERIFY(m_journal);
    }

    void cleanup()
    {
        // The main window goes first, while the fixture and its database still exist.
        m_main.reset();
        m_f.reset();
    }

    void receiptTakesAGoodFromTheCatalogueAndItsNumberBecomesTheCounter()
    {
        QCOMPARE(m_journal->windowTitle(), QStringLiteral("Журнал учета движения товаров"));
        QCOMPARE(m_journal->pages()->tabText(0), QStringLiteral("Поступление товаров"));
        QVERIFY(!m_journal->receipts()->commands()->button("print")->isVisible());
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Поступление товаров"));
            // A new receipt proposes number 1 from the empty counter.
            QCOMPARE(dialog->findChild<QSpinBox *>("num")->value(), 1);
            dialog->findChild<QSpinBox *>("materialcount")->setValue(12);
            clickButton(dialog, "ok");
            // Without a good, OK is refused with a message and the dialog stays open for
            // correction.
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages, QStringList({"Выберите товар!"}));
            // The good comes from the catalogue's chooser.
            onNextDialog([this](QWidget *catalogue) {
                auto *tree = catalogue->findChild<DirectoryTreeView *>("tree");
                QVERIFY(tree);
                const Dataset &rows = tree->treeModel()->dataset();
                // Selects the cream's row in the tree's dataset by its KOD.
                tree->setCurrentRow(rows.rowOf(u"KOD", m_cream));
                clickButton(catalogue, "choose");
            });
            QTest::mouseClick(dialog->findChild<QWidget *>("chooseGood"), Qt::LeftButton);
            QCOMPARE(dialog->findChild<QLineEdit *>("good")->text(), QStringLiteral("Крем для рук"));
            dialog->findChild<QSpinBox *>("num")->setValue(17);
            dialog->findChild<QLineEdit *>("MATERIALSHTR")->setText("4601234");
            saveShot(dialog, "goods_receipt_dialog");
            clickButton(dialog, "ok");
        });
        m_journal->receipts()->commands()->run("add");
        const qint64 kod = m_journal->receipts()->currentKod();
        QVERIFY(kod > 0);
        QCOMPARE(count("select materialcount from UMATERIAL where kod = " + QString::number(kod)), 12);
        // The number typed in the dialog, 17, becomes the counter.
        QCOMPARE(Counters::current(db(), Counter::GoodsReceipt), 17);
        QCOMPARE(cell(m_journal->receipts(), 0, 0), QStringLiteral("17"));
        QCOMPARE(cell(m_journal->receipts(), 0, 2), QStringLiteral("Крем для рук"));

        // Edited below what left the batch: refused, the dialog stays.
        writeOff(kod, 5);
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->findChild<QSpinBox *>("num")->value(), 17);
            QCOMPARE(dialog->findChild<QLineEdit *>("MATERIALSHTR")->text(), QStringLiteral("4601234"));
            dialog->findChild<QSpinBox *>("materialcount")->setValue(4);
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages.last(),
                     QStringLiteral("Из этой поставки уже списано 5 шт.: количество не может быть меньше!"));
            clickButton(dialog, "cancel");
        });
        m_journal->receipts()->commands()->run("edit");
        // The cancelled edit left column 8 showing 5, the pieces written off from the batch.
        QCOMPARE(cell(m_journal->receipts(), 0, 8), QStringLiteral("5"));
        saveShot(m_journal, "goods_journal_receipts");
    }

    void writeOffTakesABatchFromStockWithinWhatIsLeft()
    {
        // An exhausted batch (2 received, 2 written off) beside one with 7 of 10 left.
        const qint64 empty = receipt(2, 1);
        writeOff(empty, 2);
        const qint64 batch = receipt(10, 2);
        writeOff(batch, 3);
        m_journal->pages()->setCurrentIndex(1);
        QCOMPARE(m_journal->writeOffs()->grid()->model()->rowCount(), 2);

        onNextDialog([&](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Списание товаров"));
            auto *pieces = dialog->findChild<QSpinBox *>("materialcount");
            // An exhausted batch is refused and nothing is taken.
            onNextDialog([&](QWidget *stock) {
                QCOMPARE(stock->windowTitle(), QStringLiteral("Товыры на складе"));
                // The stock window lists both batches, the exhausted one included; the refusal
                // comes only after it is chosen.
                QCOMPARE(stock->findChild<FlatListView *>("grid")->model()->rowCount(), 2);
                saveShot(stock, "goods_stock_window");
                chooseBatch(stock, empty);
            });
            QTest::mouseClick(dialog->findChild<QWidget *>("chooseBatch"), Qt::LeftButton);
            QCOMPARE(m_f->prompt().messages, QStringList({"Отсутствует товар на складе!"}));
            QVERIFY(dialog->findChild<QLineEdit *>("good")->text().isEmpty());

            onNextDialog([&](QWidget *stock) { chooseBatch(stock, batch); });
            QTest::mouseClick(dialog->findChild<QWidget *>("chooseBatch"), Qt::LeftButton);
            QCOMPARE(dialog->findChild<QLineEdit *>("good")->text(), QStringLiteral("Крем для рук"));
            // The spin box allows only what is left in the batch: 10 - 3.
            QCOMPARE(pieces->maximum(), 7);
            pieces->setValue(7);
            // The person comes by name from the employees.
            onNextDialog([](QWidget *directories) {
                directories->findChild<QRadioButton *>("employees")->setChecked(true);
                clickButton(directories, "ok");
            });
            QTest::mouseClick(dialog->findChild<QWidget *>("choosePerson"), Qt::LeftButton);
            saveShot(dialog, "goods_write_off_dialog");
            clickButton(dialog, "ok");
        });
        const qint64 master = SalonRows::employee(db(), QStringLiteral("Ирина Соколова"));
        // Set before "add" runs, so it is in place when the person chooser opens inside the
        // dialog. It returns Ирина Соколова's key, and the write-off stores her name in fio.
        m_main->fmViborSpravka()->setEmployeeChooser([master](QWidget *) { return std::optional<qint64>(master); });
        m_journal->writeOffs()->commands()->run("add");
        const qint64 kod = m_journal->writeOffs()->currentKod();
        QCOMPARE(SqlQuery::scalar(db(), "select fio from UMATERIAL where kod = :kod", {{"kod", kod}}).toString(),
                 QStringLiteral("Ирина Соколова"));
        QCOMPARE(GoodsMovement::remaining(db(), batch), 0);
        QCOMPARE(m_journal->writeOffs()->grid()->model()->rowCount(), 3);

        // Edited, it may take back its own 7 and no more; its batch stays.
        onNextDialog([](QWidget *dialog) {
            // An edited write-off cannot move to another batch.
            QVERIFY(!dialog->findChild<QWidget *>("chooseBatch")->isEnabled());
            auto *pieces = dialog->findChild<QSpinBox *>("materialcount");
            QCOMPARE(pieces->value(), 7);
            // Remaining is 0, yet the maximum is 7, because the write-off's own 7 count back in.
            QCOMPARE(pieces->maximum(), 7);
            pieces->setValue(6);
            clickButton(dialog, "ok");
        });
        m_journal->writeOffs()->moveTo(kod);
        // Editing is opened by a double click on the row that moveTo selected.
        Q_EMIT m_journal->writeOffs()->grid()->doubleClicked(m_journal->writeOffs()->grid()->currentIndex());
        QCOMPARE(GoodsMovement::remaining(db(), batch), 1);
        saveShot(m_journal, "goods_journal_write_offs");
    }

    void aBatchOrdersSoldFromStaysAndDeletesAsk()
    {
        const qint64 batch = receipt(10, 1);
        // An order of type 1 selling 1 piece, written with raw SQL as in the non-UI tests.
        const qint64 order = SqlQuery(db(), "insert into ZPLAN (zakaznomer, dt, zakaztype) values (44, :dt, 1)")
                                 .bind("dt", m_today).insert();
        const qint64 line = SqlQuery(db(), "insert into ZMATERIAL (kod_zplan, materialname, materialcount, kod_umaterial)"
                                           " values (:o, 'Крем для рук', 1, :b)")
                                .bind("o", order).bind("b", batch).insert();
        SqlQuery::run(db(), "insert into UMATERIAL (spisanie, dt, kod_smaterial, kod_umaterial, materialcount, kod_zmaterial,"
                            " kod_zplan) values (1, :dt, :g, :b, 1, :l, :o)",
                      {{"dt", m_today}, {"g", m_cream}, {"b", batch}, {"l", line}, {"o", order}});
        m_journal->receipts()->grid()->setCurrentRow(0);
        m_journal->receipts()->commands()->run("remove");
        // The confirmation is asked first; the refusal naming order 44 comes only after it.
        QCOMPARE(m_f->prompt().messages,
                 QStringList({"Вы действительно хотите удалить запись?",
                              "Товар этой поставки продан в заказах № 44. Сначала уберите его из заказов!"}));
        QCOMPARE(m_journal->receipts()->grid()->model()->rowCount(), 1);

        // The order's write-off deleted here takes its goods line along; No keeps it.
        m_journal->pages()->setCurrentIndex(1);
        m_journal->writeOffs()->grid()->setCurrentRow(0);
        // The first removal is answered No and keeps both the write-off and the order's line. The
        // second has no answer queued and goes through.
        m_f->prompt().answers = {false};
        m_journal->writeOffs()->commands()->run("remove");
        QCOMPARE(count("select count(*) from ZMATERIAL"), 1);
        m_journal->writeOffs()->commands()->run("remove");
        QCOMPARE(count("select count(*) from ZMATERIAL"), 0);
        QCOMPARE(m_journal->writeOffs()->grid()->model()->rowCount(), 0);
    }

    void pagesShowTheirPeriod()
    {
        const qint64 batch = receipt(5, 1);
        writeOff(batch, 1);
        // A write-off 40 days back, outside a period of today alone.
        GoodsMovement::addWriteOff(db(), {.dt = m_today.addDays(-40), .kod_umaterial = batch, .materialcount = 1,
                                          .fio = {}, .prim = {}});
        m_journal->pages()->setCurrentIndex(1);
        GoodsMovementPage *page = m_journal->writeOffs();
        page->setPeriod(m_today, m_today);
        QCOMPARE(page->grid()->model()->rowCount(), 1);
        page->setPeriod(m_today.addDays(-40), m_today);
        QCOMPARE(page->grid()->model()->rowCount(), 2);
        // A future period holds no receipts, though the batch is still in the database.
        m_journal->receipts()->setPeriod(m_today.addDays(1), m_today.addDays(2));
        QCOMPARE(m_journal->receipts()->grid()->model()->rowCount(), 0);
    }
};

// QTEST_MAIN runs every private slot between init and cleanup. The .moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestGoodsJournalWindow)
#include "tst_goods_journal_window.moc"
