/*
 * Drives the report windows through Qt Test. Each test fills a fresh WindowFixture database, opens
 * a TfmOtchet for a management report key or from the main menu, sets its period and checks what
 * it shows. The checks cover row counts and figures, filter widgets, row colours, how large sums
 * fit the figures panel and their columns, printing to an xlsx file read back with XlsxCells, and
 * the best-clients context menu. init builds a new fixture before every test and cleanup destroys
 * it, so no test sees another's rows or windows.
 */
#include "app/ui/subsystem_windows.h"
#include "clients/client_directory.h"
#include "clients/ui/client_card_dialog.h"
#include "core/db/dataset_model.h"
#include "core/rights.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/main_menu.h"
#include "core/ui/main_window.h"
#include "reports/ui/bar_chart_view.h"
#include "reports/ui/report_figures_panel.h"
#include "reports/ui/report_window.h"
#include "reports/ui/reports_windows.h"
#include "support/journal_rows.h"
#include "support/modal_step.h"
#include "support/window_fixture.h"
#include "support/xlsx_cells.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <memory>

using namespace JournalRows;

namespace {

// The same fixed month as the dataset tests; day(d) is its day d.
QDate day(int d) { return QDate(2026, 3, d); }

// The grid row on screen whose column headed `caption` shows `text`; -1 when none does.
int shownRow(const TfmOtchet &window, const QString &caption, const QString &text)
{
    // Scans every column headed caption from top to bottom and returns the first match, so with
    // several such columns the leftmost one holding the text wins.
    const QAbstractItemModel *model = window.grid()->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() != caption)
            continue;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, c).data().toString() == text)
                return r;
    }
    return -1;
}

} // namespace

// Each private slot is a test, and Qt Test calls init before and cleanup after each one around the
// fixture in m_f.
class TestReportWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_f;

    // A small month: two masters, services and goods, income and expense, a sold subscription.
    void salonMonth()
    {
        Database &db = m_f->db();
        const qint64 anna = client(db, "Анна Иванова");
        const qint64 olga = client(db, "Ольга Д'Арк");
        const qint64 master = employee(db, "Светлана", QDate(2025, 1, 1));
        const qint64 second = employee(db, "Марина", QDate(2025, 1, 1));
        const char *services[] = {"Стрижка женская", "Маникюр", "Окрашивание", "Укладка", "Педикюр"};
        // Twenty days with one order each. olga's orders fall on days divisible by 3 (3 to 18, six
        // orders) and anna's on the rest; master works odd days. Orders before day 18 are
        // completed, and those of days 18 to 20 are only booked.
        for (int d = 1; d <= 20; ++d) {
            const qint64 o = order(db, {d % 3 ? anna : olga, d % 2 ? master : second, day(d), d < 18 ? 2 : 0, rub("10")});
            // Five service names cycle by d % 5 with price 500 × (1 + d % 5), so top-services
            // finds five groups.
            serviceLine(db, o, {.name = services[d % 5], .price = rub("500") * (1 + d % 5), .cost = rub("100")});
            // Goods fall on days 4, 8, 12, 16 and 20 with 1 + d % 3 units: 2 + 3 + 1 + 2 + 3 = 11,
            // the top-goods count.
            if (d % 4 == 0)
                goodsLine(db, o, "Шампунь", rub("350"), rub("200"), 1 + d % 3, 5);
            // Payments are 700 × (1 + d % 4); the multipliers 2, 3, 4, 1 repeat five times, so 50
            // × 700 = 35 000 is the cash report's income. Odd and even days use different ways of
            // payment, ten each.
            cash(db, QDateTime(day(d), QTime(18, 0)), rub("700") * (1 + d % 4), d % 3 ? anna : olga, d % 2);
        }
        subscription(db, anna, 2, rub("10"), day(5), day(30), {rub("600"), rub("400")});
    }

private Q_SLOTS:
    void init() { m_f = std::make_unique<WindowFixture>(); }
    void cleanup() { m_f.reset(); }

    // Every item of the reports menu opens its window.
    void everyReportOpensFromTheMenu()
    {
        // Only the reports subsystem is registered, so its commands are the ones expected to work.
        const auto main = m_f->mainWindow({Reports::registerWindows});
        for (const MenuItem &item : mainMenu()) {
            // Items of other menus are skipped by comparing the menu name as UTF-8 text.
            if (QString::fromUtf8(item.menu) != QStringLiteral("Отчеты"))
                continue;
            QVERIFY2(main->action(item.command)->isEnabled(), item.caption);
            main->run(item.command);
            // The window opened for the command must be a report window titled with the item's
            // caption.
            auto *window = qobject_cast<TfmOtchet *>(main->openWindow(item.command));
            QVERIFY2(window, item.caption);
            QCOMPARE(window->windowTitle(), QString::fromUtf8(item.caption));
        }
    }

    void eachReportShowsItsRowsFiguresAndChartAndPrints_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("value");
        // Each row gives the report key, its row count and one figure's displayed text over
        // salonMonth's whole month. completed-orders has 20 service and 5 goods lines, 25 in all;
        // best-clients counts 20 services plus 11 goods, 31.
        QTest::newRow("cash") << "cash" << 20 << "prihod" << "35 000,00";
        QTest::newRow("completed-orders") << "completed-orders" << 25 << "services" << "20";
        QTest::newRow("subscriptions") << "subscriptions" << 1 << "pricesumcount" << "1 800,00";
        QTest::newRow("top-services") << "top-services" << 5 << "cnt" << "20";
        QTest::newRow("top-goods") << "top-goods" << 1 << "cnt" << "11";
        QTest::newRow("best-clients") << "best-clients" << 2 << "sumcnt" << "31";
    }

    void eachReportShowsItsRowsFiguresAndChartAndPrints()
    {
        QFETCH(QString, report);
        QFETCH(int, rows);
        QFETCH(QString, figure);
        QFETCH(QString, value);
        salonMonth();
        // The report window is built directly from the report's description, without a main
        // window.
        auto window = m_f->open<TfmOtchet>({1400, 700}, m_f->dm(), managementReport(report));
        window->setPeriod(day(1), day(31));
        QCOMPARE(window->rows()->rowCount(), rows);
        QCOMPARE(window->figure(figure), value);
        QVERIFY(!window->chart()->chart().isEmpty());
        saveShot(window.get(), "report-" + report);

        // Printing must write exactly one file, with one Line band per grid row and a chart part
        // in the package.
        window->print();
        const QStringList printed = m_f->printed();
        QCOMPARE(printed.size(), 1);
        const XlsxCells out(printed.first());
        QCOMPARE(out.bands().count("Line"), rows);
        QVERIFY(out.package.contains(QStringLiteral("xl/charts/chart1.xml")));
    }

    // The filters of the window narrow the rows as the command line's do.
    void filtersNarrowTheRows()
    {
        salonMonth();
        // A client created and then removed must not appear among the filter's choices.
        ClientDirectory::remove(m_f->db(), client(m_f->db(), "Борисова Вера"));
        auto orders = m_f->open<TfmOtchet>({1200, 600}, m_f->dm(), managementReport("completed-orders"));
        orders->setPeriod(day(1), day(31));
        // The listed clients by name, a client taken off not among them.
        const QComboBox *clients = orders->findChild<QComboBox *>("client");
        QStringList names;
        for (int i = 0; i < clients->count(); ++i)
            names << clients->itemText(i);
        // The list starts with an empty item, then the remaining clients by name.
        QCOMPARE(names, QStringList({QString(), QStringLiteral("Анна Иванова"), QStringLiteral("Ольга Д'Арк")}));
        // Picking olga narrows to her six orders (days 3 to 18); completed only drops the booked
        // day 18, leaving 5.
        orders->findChild<QComboBox *>("client")->setCurrentText(QStringLiteral("Ольга Д'Арк"));
        QCOMPARE(orders->figure("clients"), QStringLiteral("1"));
        QCOMPARE(orders->figure("services"), QStringLiteral("6"));
        orders->findChild<QCheckBox *>("completedOnly")->setChecked(true);
        QCOMPARE(orders->figure("services"), QStringLiteral("5"));

        auto cash = m_f->open<TfmOtchet>({1200, 600}, m_f->dm(), managementReport("cash"));
        cash->setPeriod(day(1), day(31));
        // Cash only keeps the ten odd-day payments; ticking the other way of payment too brings
        // back all twenty rather than none.
        cash->findChild<QCheckBox *>("cashOnly")->setChecked(true);
        QCOMPARE(cash->rows()->rowCount(), 10);
        cash->findChild<QCheckBox *>("nonCashOnly")->setChecked(true);
        QCOMPARE(cash->rows()->rowCount(), 20);   // both ways of payment: every row
    }

    // The clients to filter by are listed once each, in alphabetical order
    // whatever their letter case; a very long name does not widen the bar.
    void theClientListIsSortedWhateverTheLetterCase()
    {
        Database &db = m_f->db();
        // Eight repetitions make a name far wider than the filter bar should grow.
        const QString longName = QString(QStringLiteral("Константинопольская ")).repeated(8);
        for (const QString &name : {QStringLiteral("вера Петрова"), QStringLiteral("Анна Б"), QStringLiteral("анна А"),
                                    QStringLiteral("Борис"), QStringLiteral("Анна Б"), QStringLiteral("Zoe"),
                                    QStringLiteral("adam"), longName})
            client(db, name);
        auto orders = m_f->open<TfmOtchet>({1200, 600}, m_f->dm(), managementReport("completed-orders"));
        const QComboBox *clients = orders->findChild<QComboBox *>("client");
        QStringList names;
        for (int i = 0; i < clients->count(); ++i)
            names << clients->itemText(i);
        // Sorting ignores letter case, so adam precedes Zoe and анна А precedes Анна Б. The
        // duplicated Анна Б appears once, and Latin names come before Cyrillic ones.
        QCOMPARE(names, (QStringList{QString(), "adam", "Zoe", "анна А", "Анна Б", "Борис", "вера Петрова", longName}));
        // The combo's preferred width stays under half the long name's width, so the long entry
        // does not stretch the bar.
        QVERIFY(clients->sizeHint().width() < clients->fontMetrics().horizontalAdvance(longName) / 2);
        // Found at an index past the empty first item.
        QVERIFY(clients->findText("Борис") > 0);
    }

    // Order lines are coloured by their order's state and whether they are
    // done, cash rows by the way of payment and the direction; the other
    // reports keep the grid's own colours.
    void rowsAreColouredByWhatTheyAre()
    {
        Database &db = m_f->db();
        const qint64 anna = client(db, "Анна");
        const qint64 master = employee(db, "Светлана", QDate(2025, 1, 1));
        // One line for each order state plus one not done, then a cash income and a non-cash
        // expense; each is found later by its shown text.
        serviceLine(db, order(db, {anna, master, day(2), 0}), {.name = "Записан"});
        serviceLine(db, order(db, {anna, master, day(2), 1}), {.name = "Начат"});
        const qint64 done = order(db, {anna, master, day(2), 2});
        serviceLine(db, done, {.name = "Выполнен"});
        serviceLine(db, done, {.name = "Не сделан", .ch = false});
        cash(db, QDateTime(day(2), QTime(12, 0)), rub("100"), anna, true);
        cash(db, QDateTime(day(2), QTime(13, 0)), rub("-40"), 0, false);

        // Equal to what value<QColor>() yields when the model gives no colour for that role.
        const QColor none;
        const struct {
            const char *report, *caption, *text;
            QColor background, foreground;
        } cases[] = {
            {"completed-orders", "Услуга", "Записан", QColor(0xa6, 0xca, 0xf0), Qt::black},
            {"completed-orders", "Услуга", "Начат", QColor(0x00, 0xff, 0x00), Qt::black},
            {"completed-orders", "Услуга", "Выполнен", none, Qt::black},
            {"completed-orders", "Услуга", "Не сделан", QColor(0xdc, 0xdc, 0xf0), QColor(0x0a, 0x0a, 0xc8)},
            {"cash", "Сумма", "100,00", QColor(200, 245, 200), none},
            {"cash", "Сумма", "-40,00", QColor(220, 220, 240), Qt::red},
            {"top-services", "Услуга", "Выполнен", none, none},
            {"best-clients", "Ф.И.О. Клиента", "Анна", none, none},
        };
        // Each case opens its own window and finds its row by the text under the named column;
        // colours are read from that row's first cell.
        for (const auto &c : cases) {
            auto window = m_f->open<TfmOtchet>({1200, 600}, m_f->dm(), managementReport(c.report));
            window->setPeriod(day(1), day(31));
            const int row = shownRow(*window, QString::fromUtf8(c.caption), QString::fromUtf8(c.text));
            QVERIFY2(row >= 0, c.text);
            const QModelIndex cell = window->grid()->model()->index(row, 0);
            QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), c.background);
            QCOMPARE(cell.data(Qt::ForegroundRole).value<QColor>(), c.foreground);
            // Screenshots are taken only for the first coloured row of each report.
            if (QString::fromUtf8(c.text) == QStringLiteral("Записан") || QString::fromUtf8(c.text) == QStringLiteral("100,00"))
                saveShot(window.get(), QStringLiteral("report-colours-") + c.report);
        }
    }

    // Large sums show whole in the labelled boxes under the grid and under
    // their columns, at the widths the salon's computers have.
    void largeFiguresShowWhole_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("boxes");   // every labelled box, in order
        QTest::addColumn<QString>("column");      // a column with a sum under it
        // The figure keys of the boxes under the grid, in their on-screen order.
        const QStringList orders{"summa", "services", "goods", "clients", "sotrudniku", "price_seb", "profit"};
        const QStringList cash{"calcSumma", "prihod_nal", "prihod_beznal", "prihod",
                               "rashod_nal", "rashod_beznal", "rashod"};
        for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
            const QString at = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable("completed-orders" + at)) << "completed-orders" << size << orders << "Сумма";
            QTest::newRow(qPrintable("cash" + at)) << "cash" << size << cash << "Сумма";
        }
    }

    void largeFiguresShowWhole()
    {
        QFETCH(QString, report);
        QFETCH(QSize, size);
        QFETCH(QStringList, boxes);
        QFETCH(QString, column);
        Database &db = m_f->db();
        const qint64 anna = client(db, "Анна Иванова");
        const qint64 master = employee(db, "Светлана", QDate(2025, 1, 1));
        // Three completed orders of 7 798 092,15 total 23 394 276,45, the figure that must show
        // whole; the payments alternate ways of payment by day.
        for (int d = 1; d <= 3; ++d) {
            serviceLine(db, order(db, {anna, master, day(d), 2, rub("10")}),
                        {.name = "Свадебная причёска", .price = rub("7798092.15"), .cost = rub("1200000.01")});
            cash(db, QDateTime(day(d), QTime(12, 0)), rub("7798092.15"), anna, d % 2);
        }
        // Two expenses on day 4, one in cash and one not, so each cash box has a value.
        cash(db, QDateTime(day(4), QTime(12, 0)), rub("-1000000.03"), 0, true);
        cash(db, QDateTime(day(4), QTime(12, 30)), rub("-2.01"), 0, false);

        auto window = m_f->open<TfmOtchet>(size, m_f->dm(), managementReport(report));
        window->setPeriod(day(1), day(31));
        QCoreApplication::processEvents();   // the boxes grew: let the layouts place them
        saveShot(window.get(), QStringLiteral("report-large-%1-%2x%3").arg(report).arg(size.width()).arg(size.height()));
        QVERIFY(window->figuresPanel());
        QVERIFY(window->rect().contains(window->figuresPanel()->geometry()));
        QStringList shown;
        QList<QRect> places;
        for (const QString &key : boxes) {
            // Each box must exist, show the window's figure, be visible, fit its text inside its
            // margins, lie within the panel and overlap no earlier box.
            const QLineEdit *box = window->figuresPanel()->box(key);
            QVERIFY2(box, qPrintable(key));
            QCOMPARE(box->text(), window->figure(key));
            QVERIFY2(box->isVisible(), qPrintable(key));
            // The whole figure inside the box's own frame.
            const int room = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right();
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) < room, qPrintable(key + ' ' + box->text()));
            // A box's geometry is relative to its parent, so it is moved into panel coordinates
            // before comparing it with the panel and the other boxes.
            const QRect place = box->geometry().translated(box->parentWidget()->mapTo(window->figuresPanel(), QPoint()));
            QVERIFY2(window->figuresPanel()->rect().contains(place), qPrintable(key));
            for (const QRect &other : std::as_const(places))
                QVERIFY2(!other.intersects(place), qPrintable(key + " overlaps another box"));
            places << place;
            shown << box->text();
        }
        QVERIFY(shown.contains(QStringLiteral("23 394 276,45")));

        // The sum under its column: the column is wide enough for it in the footer's bold face.
        const QAbstractItemModel *model = window->grid()->model();
        int c = 0;
        // Finds the column by its header; when no header matches, the loop stops at columnCount,
        // which the next check catches.
        while (c < model->columnCount() && model->headerData(c, Qt::Horizontal).toString() != column)
            ++c;
        QVERIFY(c < model->columnCount());
        QFont bold = window->grid()->font();
        bold.setBold(true);
        // The column's total, formatted as money the way the footer shows it: calcSumma for the
        // cash report, summa for the orders report.
        const QString sum = DatasetModel::displayText(window->total(report == "cash" ? "calcSumma" : "summa"),
                                                      ColumnKind::Money);
        // The column needs 8 pixels of room beyond the bold text's width.
        QVERIFY(window->grid()->columnWidth(c) > QFontMetrics(bold).horizontalAdvance(sum) + 8);
    }

    // The context menu of a best client's row opens the client's card and
    // prints the client's statement for the report's days, of completed
    // lines only while the report shows only those.
    void bestClientOpensTheCardAndPrintsTheStatement()
    {
        salonMonth();
        // The full subsystem set is registered so that the client card opened from the menu is
        // available.
        const auto main = m_f->mainWindow({registerSubsystemWindows});
        main->resize(1400, 800);
        main->show();
        main->run(MenuCommand::OtchetLushClient);
        auto *window = qobject_cast<TfmOtchet *>(main->openWindow(MenuCommand::OtchetLushClient));
        QVERIFY(window);
        window->setPeriod(day(1), day(31));
        // Selects olga's row and returns her client code from the cl column. It is called again
        // after the filter changes, since the rows are then read afresh.
        const auto chooseOlga = [window] {
            const Dataset &rows = window->rows()->dataset();
            const int row = rows.rowOf(u"fio", QStringLiteral("Ольга Д'Арк"));
            window->grid()->setCurrentRow(row);
            return rows.integer(row, rows.requireIndex(u"cl"));
        };
        const qint64 olga = chooseOlga();

        QStringList items;
        for (QAction *item : window->commands()->menu()->actions())
            if (!item->isSeparator())
                items << item->text();
        // The context menu holds exactly these two commands, separators aside.
        QCOMPARE(items, QStringList({"Карточка клиента", "Печать"}));

        qint64 cardOf = 0;
        // Set before the action triggers, so the handler is in place when the card opens and
        // records whose card it shows.
        onNextDialog([&cardOf](QWidget *dialog) {
            if (auto *card = qobject_cast<TfmAddEditClient *>(dialog))
                cardOf = card->kod_sclient();
            saveShot(dialog, "report-best-clients-card");
        });
        window->commands()->action("clientCard")->trigger();
        QCOMPARE(cardOf, olga);

        // With completed only on, the printed statement must keep only completed lines as well.
        window->findChild<QCheckBox *>("completedOnly")->setChecked(true);
        chooseOlga();
        window->commands()->action("printStatement")->trigger();
        // Only printed files whose names match the statement pattern are collected.
        const QStringList printed = m_f->printed(QStringLiteral("Сведения о клиенте*"));
        QCOMPARE(printed.size(), 1);
        const XlsxCells out(printed.first());
        QCOMPARE(out.text("D4"), QStringLiteral("Ольга Д'Арк"));
        QCOMPARE(out.bands().count("ZakazLine"), 5);   // her orders of the 3rd to the 15th; the 18th's is only booked
        QCOMPARE(out.bands().count("KassaLine"), 6);   // her payments are not narrowed
        saveShot(main.get(), "report-best-clients-window");
    }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include supplies the
// Q_OBJECT code for a class defined in this source file.
QTEST_MAIN(TestReportWindows)
#include "tst_report_windows.moc"
