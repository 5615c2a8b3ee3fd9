/*
 * Opens the program's payroll dialog, work windows, journals and reports over one demo salon built
 * up to 15:00 on 10 March 2026, and checks them at two screen sizes. initTestCase builds the salon
 * once in a shared fixture, adds a cash inflow of one million, and picks the busiest master. Every
 * slot then reads that same database. checkDialog shrinks a dialog to each screen, checks that the
 * listed widgets stay inside it, and hands its grid to checkColumns. The journals are opened
 * through the main window's menu commands instead. Each pass saves a screenshot named after the
 * window and the screen.
 */
#include "app/ui/subsystem_windows.h"
#include "cash/cash_operations.h"
#include "core/db/dataset_model.h"
#include "core/db/sql_query.h"
#include "core/rights.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/journal_window.h"
#include "core/ui/main_window.h"
#include "demo/demo_data.h"
#include "staff/ui/payroll_dialog.h"
#include "staff/ui/totals_footer.h"
#include "staff/ui/work_done_window.h"
#include "staff/ui/work_pay_salary_window.h"
#include "support/window_fixture.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The day the demo salon is built up to. Dialogs open at it, the cash journal shows this one day,
// and the reports cover the year that ends on it.
const QDate Today(2026, 3, 10);
// The larger screen comes first. The second pass then squeezes a dialog that has already been
// bounded by the first.
const QSize Screens[] = {{1366, 768}, {1024, 600}};

QString sizeName(const QSize &screen) { return QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()); }

// Every money and number column of a grid shows the whole of its largest
// figure, wherever in the rows it stands; the grid leaves no grey space to
// the right while a text column could use it.
void checkColumns(const FlatListView *grid, const QString &what)
{
    const DatasetModel *model = grid->datasetModel();
    const Dataset &rows = model->dataset();
    // With no rows, every width check below would pass without measuring anything, so a grid must
    // have rows.
    QVERIFY2(rows.rowCount() > 0, qPrintable(what));
    int used = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        // This running total covers only visible columns. After the loop it is compared with the
        // viewport width.
        used += grid->columnWidth(column);
        const int field = model->fieldIndex(column);
        // A model column that maps to no dataset field has a fieldIndex below zero. It is treated
        // as text and never measured.
        const ColumnKind kind = field < 0 ? ColumnKind::Text : rows.columns.at(field).kind;
        if (kind != ColumnKind::Money && kind != ColumnKind::Integer && kind != ColumnKind::Number)
            continue;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QString text = DatasetModel::displayText(rows.value(row, field), kind);
            // The text plus 8 pixels must fit. A figure 92 pixels wide needs a column at least 100
            // wide, and the check tries every row, not only the first.
            QVERIFY2(grid->fontMetrics().horizontalAdvance(text) + 8 <= grid->columnWidth(column),
                     qPrintable(QStringLiteral("%1: «%2» cut in «%3»")
                                    .arg(what, text, model->headerData(column, Qt::Horizontal).toString())));
        }
    }
    // Only grids that have a name column are held to filling the viewport. One pixel of slack is
    // allowed.
    if (grid->nameColumn() >= 0)
        QVERIFY2(used >= grid->viewport()->width() - 1, qPrintable(what + ": grey space right of the columns"));
}

// A dialog opens within the larger screen and, squeezed to the smaller one,
// still shows its grid, its totals and its buttons.
void checkDialog(QDialog *dialog, const QString &name, const QList<QWidget *> &mustShow)
{
    QVERIFY2(dialog->width() <= 1366 && dialog->height() <= 768, qPrintable(name));
    for (const QSize &screen : Screens) {
        // boundedTo keeps the smaller value of each dimension. A 900x700 dialog is left alone at
        // 1366x768 and becomes 900x600 at 1024x600.
        dialog->resize(dialog->size().boundedTo(screen));
        // The short wait lets the layout settle after the resize, before any positions are read.
        QTest::qWait(20);
        QVERIFY2(dialog->width() <= screen.width() && dialog->height() <= screen.height(),
                 qPrintable(name + ' ' + sizeName(screen)));
        for (QWidget *widget : mustShow) {
            QVERIFY2(widget->isVisible(), qPrintable(name + ' ' + widget->objectName()));
            // The widget's rectangle in dialog coordinates must lie wholly inside the dialog. A
            // button pushed past the bottom edge fails here, even though it is still visible.
            const QRect place(widget->mapTo(dialog, QPoint()), widget->size());
            QVERIFY2(dialog->rect().contains(place), qPrintable(name + ' ' + sizeName(screen) + ' ' + widget->objectName()));
        }
        // The grid is found by its object name.
        checkColumns(dialog->findChild<FlatListView *>("grid"), name + ' ' + sizeName(screen));
        saveShot(dialog, QStringLiteral("%1-%2").arg(name, sizeName(screen)));
    }
}

} // namespace

// All slots share one fixture. initTestCase fills it before the first slot, and cleanupTestCase
// releases it after the last.
class TestDemoWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_f;
    // Holds the employee with the most ZPLAN orders, so the work-done and payment history windows
    // open with rows to show.
    qint64 m_master = 0;

private Q_SLOTS:
    void initTestCase()
    {
        m_f = std::make_unique<WindowFixture>();
        DemoData::fill(m_f->db(), {.years = 1, .masters = 4, .ordersPerDay = 14, .clients = 150, .seed = 5,
                                   .today = Today, .now = {15, 0}});
        // A figure of the size that was cut before: a million paid in.
        CashOperation big;
        big.KassaData = QDateTime(Today, QTime(14, 0));
        big.pr_rash = true;
        big.KassaMoney = true;
        big.amount = Money::fromRoubles(1000000);
        // The article is looked up by its name, so the operation books under whatever key the demo
        // gave that article.
        big.kod_sarticle = SqlQuery::scalar(m_f->db(), "select Kod from SARTICLE where ArticleName = 'Прочий приход'").toLongLong();
        big.KassaPrim = QStringLiteral("Взнос учредителя");
        big.person = QStringLiteral("Касса салона");
        // The third argument also issues a cash order for the operation.
        CashOperations::add(m_f->db(), big, true);
        // Groups the orders by master and takes the largest group. A tie goes to whichever master
        // the engine lists first.
        m_master = SqlQuery::scalar(m_f->db(), "select kod_swork from ZPLAN group by kod_swork order by count(*) desc limit 1")
                       .toLongLong();
    }
    void cleanupTestCase() { m_f.reset(); }

    void payrollDialogFitsWithItsTotalsAndButtons()
    {
        TfmRashetSotr dialog(m_f->dm());
        dialog.prepareNew(Today);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The footer's non-breaking spaces are turned into plain spaces before the totals label is
        // searched for.
        QVERIFY(dialog.footer()->text().replace(QChar(0x00A0), ' ').contains(QStringLiteral("Всего начислено:")));
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        QList<QWidget *> mustShow{dialog.footer()};
        for (QAbstractButton *button : buttons->buttons())
            mustShow << button;
        checkDialog(&dialog, QStringLiteral("payroll"), mustShow);
    }

    void workDoneAndPaymentHistoryFit()
    {
        TfmInfoVipRabota work(m_f->dm());
        // Loads the master's work for February 2026, a month the demo year covers in full.
        work.load(m_master, 2026, 2);
        work.show();
        QVERIFY(QTest::qWaitForWindowExposed(&work));
        QList<QWidget *> mustShow{work.footer()};
        for (QAbstractButton *button : work.findChild<QDialogButtonBox *>()->buttons())
            mustShow << button;
        checkDialog(&work, QStringLiteral("work-done"), mustShow);

        TfmWorkPaySalary history(m_f->dm());
        history.load(m_master);
        history.show();
        QVERIFY(QTest::qWaitForWindowExposed(&history));
        QList<QWidget *> shown{history.footer()};
        for (QAbstractButton *button : history.findChild<QDialogButtonBox *>()->buttons())
            shown << button;
        checkDialog(&history, QStringLiteral("payment-history"), shown);
    }

    // One row per menu command. The name labels failure messages and screenshot files.
    void journalsAndReportsShowTheirFigures_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("name");
        QTest::newRow("cash journal") << int(MenuCommand::Kassa) << "cash-journal";
        QTest::newRow("cash report") << int(MenuCommand::OtchetOperKassa) << "report-cash";
        QTest::newRow("completed orders") << int(MenuCommand::OtchetVipZakaz) << "report-completed-orders";
        QTest::newRow("subscriptions") << int(MenuCommand::OtchetProdAbonement) << "report-subscriptions";
        QTest::newRow("top services") << int(MenuCommand::OtchetHitUslug) << "report-top-services";
        QTest::newRow("top goods") << int(MenuCommand::OtchetHitMaterial) << "report-top-goods";
        QTest::newRow("best clients") << int(MenuCommand::OtchetLushClient) << "report-best-clients";
    }

    void journalsAndReportsShowTheirFigures()
    {
        QFETCH(int, command);
        QFETCH(QString, name);
        for (const QSize &screen : Screens) {
            // A fresh main window for each screen, with every right granted: the rights string is
            // all '1'.
            TfmMain main(m_f->dm(), Rights::fromString(QString(RightsString::length, '1')));
            // Registers the windows that run opens for menu commands. This happens before run is
            // called.
            registerSubsystemWindows(main);
            main.resize(screen);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            main.run(MenuCommand(command));
            // openWindow returns the window that run opened for the command. The cast yields null
            // when that window is not a journal.
            auto *journal = qobject_cast<JournalWindow *>(main.openWindow(MenuCommand(command)));
            QVERIFY(journal);
            // The cash journal is set to one day. Every report gets the year up to Today.
            if (MenuCommand(command) == MenuCommand::Kassa)
                journal->setDay(Today);
            else
                journal->setPeriod(Today.addYears(-1), Today);
            // Lets the journal reload for its new period before its columns are measured.
            QTest::qWait(50);
            checkColumns(journal->grid(), name + ' ' + sizeName(screen));
            // «Время» holds a time of day, whatever the dataset keeps.
            const QAbstractItemModel *shown = journal->grid()->model();
            // Only the first row of a column headed «Время» is checked. It must parse as HH:mm or
            // HH:mm:ss, so a full date-time text fails.
            for (int column = 0; column < shown->columnCount(); ++column)
                if (shown->headerData(column, Qt::Horizontal).toString() == QStringLiteral("Время"))
                    QVERIFY2(QTime::fromString(shown->index(0, column).data().toString(), QStringLiteral("HH:mm")).isValid()
                                 || QTime::fromString(shown->index(0, column).data().toString(), QStringLiteral("HH:mm:ss")).isValid(),
                             qPrintable(name + ": " + shown->index(0, column).data().toString()));
            saveShot(&main, QStringLiteral("%1-%2").arg(name, sizeName(screen)));
        }
    }
};

QTEST_MAIN(TestDemoWindows)
#include "tst_demo_windows.moc"
