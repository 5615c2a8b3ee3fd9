/*
 * Drives the staff windows built on the shift schedule and payroll. These are the month grid of
 * shifts and marks and its timesheet print, the payroll journal with its calculation and payment
 * dialogs, and the pay, work-done and bonus info windows. It also checks that these windows open
 * from the main window behind rights. init fills March 2026 with a calendar, Anna, Olga dismissed
 * on the 10th, a shift each on the 2nd, a sick mark for Anna on the 3rd, leave for Olga on the 4th
 * and a bonus of 1000 for Anna on the 5th. Dialogs are answered by handlers queued before the
 * command that opens them, and grid columns count days from 0, so column d − 1 is day d.
 */
#include "core/db/sql_query.h"
#include "core/rights.h"
#include "core/ui/date_box.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/main_window.h"
#include "core/ui/money_box.h"
#include "staff/employee_directory.h"
#include "staff/payroll_journal.h"
#include "staff/ui/bonus_work_window.h"
#include "staff/ui/employee_directory_window.h"
#include "staff/ui/employee_period_bar.h"
#include "staff/ui/payroll_dialog.h"
#include "staff/ui/payroll_journal_window.h"
#include "staff/ui/staff_windows.h"
#include "staff/ui/totals_footer.h"
#include "staff/ui/work_done_window.h"
#include "staff/ui/work_pay_salary_window.h"
#include "staff/ui/work_schedule_window.h"
#include "staff/ui/work_time_dialog.h"

#include "support/journal_rows.h"
#include "support/modal_step.h"
#include "support/window_fixture.h"
#include "support/xlsx_cells.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>

#include <memory>

using namespace JournalRows;

namespace {

QDate day(int d) { return QDate(2026, 3, d); }

QAction *menuAction(QMenu *menu, const QString &text)
{
    // Searches depth first through submenus and returns the first action whose text matches, or
    // nullptr.
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction *inner = menuAction(action->menu(), text))
                return inner;
    }
    return nullptr;
}

void chooseCells(QTableWidget *grid, int top, int left, int bottom, int right)
{
    // Clears first, so only the given rectangle is selected when a command runs: rows top to
    // bottom and day columns left to right.
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(top, left, bottom, right), true);
}

} // namespace

class TestPayrollWindows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    qint64 m_anna = 0, m_olga = 0;

    Database &db() { return m_f->db(); }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        calendar(db(), 2026, 3, 168);
        m_anna = employee(db(), "Смирнова Анна", QDate(2025, 1, 1), {}, rub("16800"));
        // Dismissed on the 10th of March.
        m_olga = employee(db(), "Козлова Ольга", QDate(2025, 1, 1), day(10), rub("8400"));
        shift(db(), m_anna, day(2), QTime(9, 0), QTime(17, 30));
        shift(db(), m_olga, day(2), QTime(10, 0), QTime(19, 0));
        mark(db(), m_anna, day(3), "Б");
        mark(db(), m_olga, day(4), "О");
        bonus(db(), m_anna, day(5), rub("1000"), false);
    }
    void cleanup() { m_f.reset(); }

    void scheduleGridShowsAndChangesTheMonth()
    {
        auto window = m_f->open<TfmGrafRabSotr>({1300, 300}, m_f->dm());
        window->setMonth(2026, 3);
        QTableWidget *grid = window->grid();
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->rowCount(), 2);
        // 31 columns for March; the two rows are Anna, then Olga.
        QCOMPARE(grid->columnCount(), 31);
        QCOMPARE(grid->verticalHeaderItem(0)->text(), QStringLiteral("Смирнова Анна"));
        // Column 1 is the 2nd: the cell holds the compact text and the tooltip the full times.
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("9–17:30"));
        QCOMPARE(grid->item(0, 1)->toolTip(), QStringLiteral("09:00-17:30"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("Б"));
        QCOMPARE(grid->item(0, 2)->background().color(), QColor(0x800080));   // sick leave is mark 5, purple
        QCOMPARE(grid->item(1, 3)->background().color(), QColor(0xFF0000));   // leave is mark 1

        // Hours over both employees from the 9th to the 11th: Olga's days after her dismissal are skipped.
        chooseCells(grid, 0, 8, 1, 10);
        onNextDialog([](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("fmAddEditGraficRab"));
            dialog->findChild<QTimeEdit *>("edStartTime")->setTime(QTime(11, 0));
            dialog->findChild<QTimeEdit *>("edEndTime")->setTime(QTime(20, 0));
            clickButton(dialog, "ok");
        });
        menuAction(window->menu(), QStringLiteral("Установить время работы"))->trigger();
        QCOMPARE(grid->item(0, 8)->text(), QStringLiteral("11–20"));
        QCOMPARE(grid->item(0, 10)->text(), QStringLiteral("11–20"));
        // Olga keeps the 9th and the 10th, her dismissal day, while her 11th stays empty.
        QCOMPARE(grid->item(1, 9)->text(), QStringLiteral("11–20"));
        QCOMPARE(grid->item(1, 10)->text(), QString());

        // A day mark from the menu, then a double click outside the employment.
        chooseCells(grid, 0, 14, 0, 15);
        menuAction(window->menu(), QStringLiteral("Выходной день"))->trigger();
        // Both chosen days, the 15th and 16th, take the day-off mark; column 15 is the 16th.
        QCOMPARE(grid->item(0, 15)->text(), QStringLiteral("В"));
        // Olga's 21st is after her dismissal, so the double click is refused with one message and
        // nothing is written.
        Q_EMIT grid->cellDoubleClicked(1, 20);
        QCOMPARE(m_f->prompt().messages.size(), 1);
        QVERIFY(m_f->prompt().messages[0].startsWith(QStringLiteral("Невозможно создать в этот день")));
        QCOMPARE(grid->item(1, 20)->text(), QString());
        // Anna's marked 16th turns into a shift with the salon's hours, 9–21, since the mark was
        // made on an empty day.
        Q_EMIT grid->cellDoubleClicked(0, 15);
        QCOMPARE(grid->item(0, 15)->text(), QStringLiteral("9–21"));
        // From the 9th: Anna's 9th, 10th, 11th, 15th and 16th and Olga's 9th and 10th, seven rows.
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SSMENA where smenaday>='2026-03-09'").toLongLong(), 7);
        saveShot(window.get(), "work-schedule");

        // Every day of both rows is chosen, which also removes init's shifts, sick mark and leave.
        chooseCells(grid, 0, 0, 1, 30);
        menuAction(window->menu(), QStringLiteral("Удалить"))->trigger();
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SSMENA").toLongLong(), 0);

        // Someone hired in the directory shows at once.
        EmployeeData irina;
        irina.tabnomerint = 3;
        irina.WORKNAME = QStringLiteral("Новикова Ирина");
        irina.DATAIN = day(20);
        irina.CANSALARY = true;
        // Added through the directory, not the window, yet the grid grows to three rows without
        // another setMonth.
        EmployeeDirectory::add(db(), irina);
        QCOMPARE(grid->rowCount(), 3);

        // Nobody employed: the days stay where they were, with a word instead of rows.
        window->setMonth(2024, 6);
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->rowCount(), 0);
        // June has 30 days, so the header still follows the month while the rows are empty.
        QCOMPARE(grid->columnCount(), 30);
        QVERIFY(window->noEmployees()->isVisible());
        window->setMonth(2026, 3);
        QVERIFY(!window->noEmployees()->isVisible());
    }

    // A whole month fits 1366×768 without scrolling sideways; weekends and
    // holidays are shaded and named by their weekday, today is marked.
    void scheduleShowsAWholeMonthWithDaysOffAndToday()
    {
        // Ten long names to crowd the grid's left header.
        for (int i = 0; i < 10; ++i)
            employee(db(), QStringLiteral("Мастер с длинной фамилией %1").arg(i), QDate(2025, 1, 1), {}, rub("1000"));
        for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
            auto window = std::make_unique<TfmGrafRabSotr>(m_f->dm());
            // Today is pinned to 12 March, so the "Сегодня" tooltip lands on a known column.
            window->setToday([] { return day(12); });
            window = shown(std::move(window), size.width(), size.height());
            window->setMonth(2026, 3);
            QTableWidget *grid = window->grid();
            QCOMPARE(grid->columnCount(), 31);
            // A scroll maximum of 0 means all 31 days fit across at each size.
            QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
            QVERIFY(grid->columnWidth(0) >= 24);
            saveShot(window.get(), QStringLiteral("work-schedule-%1x%2").arg(size.width()).arg(size.height()));

            const auto header = [grid](int d) { return grid->horizontalHeaderItem(d - 1); };
            // The header text is the day with its weekday under it; 2 March 2026 is a Monday.
            QCOMPARE(header(2)->text(), QStringLiteral("2\nпн"));
            // 7 and 8 March: a Saturday and a holiday on a Sunday, which gives Monday the 9th off.
            for (const int off : {1, 7, 8, 9, 14})
                QCOMPARE(header(off)->background().color(), QColor(0xF3, 0xE4, 0xE4));
            // A working day's header has no brush at all.
            QCOMPARE(header(10)->background().style(), Qt::NoBrush);
            QCOMPARE(header(8)->toolTip(), QStringLiteral("Праздничный день"));
            // Empty cells on days off take the header's shade: column 6 is Saturday the 7th, and
            // column 5 is the working Friday the 6th.
            QCOMPARE(grid->item(0, 6)->background().color(), QColor(0xF3, 0xE4, 0xE4));   // an empty Saturday
            QCOMPARE(grid->item(0, 5)->background().color(), QColor(Qt::white));
            QCOMPARE(header(12)->toolTip(), QStringLiteral("Сегодня"));
        }
    }

    void scheduleWindowPrintsTheTimesheet()
    {
        auto window = m_f->open<TfmGrafRabSotr>({1000, 300}, m_f->dm());
        window->setMonth(2026, 3);
        window->print();
        // The fixture finds the saved spreadsheet by its name pattern; exactly one must match.
        const QStringList files = m_f->printed("Табель31*.xlsx");
        QCOMPARE(files.size(), 1);
        const XlsxCells sheet(files.first());
        // Two employees, two title lines each.
        QCOMPARE(sheet.bands().count("TitleLine"), 4);
    }

    void journalAddsASheetAndPaysIt()
    {
        auto journal = m_f->open<TfmZurnalNashPerson>({1000, 400}, m_f->dm());
        // A whole-year period, so the March sheet falls inside the journal's range.
        journal->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        journal->refresh();
        onNextDialog([this](QWidget *dialog) {
            auto *rashet = qobject_cast<TfmRashetSotr *>(dialog);
            QVERIFY(rashet);
            rashet->setMonth({2026, 3});
            rashet->findChild<DateBox *>("edDateStart")->setDate(QDate(2026, 4, 1));
            QCOMPARE(rashet->grid()->model()->rowCount(), 2);
            QCOMPARE(rashet->footer()->total("ItogNachislenie"), rub("3450"));
            saveShot(dialog, "payroll-dialog");
            onNextDialog([](QWidget *payment) {
                QCOMPARE(payment->objectName(), QStringLiteral("fmOplataZarplata"));
                // The payment proposes the sheet's whole total.
                QCOMPARE(payment->findChild<MoneyBox *>("amount")->money(), rub("3450"));
                payment->findChild<QRadioButton *>("transfer")->setChecked(true);
                // With transfer chosen, the printKo tick is disabled.
                QVERIFY(!payment->findChild<QCheckBox *>("printKo")->isEnabled());
                clickButton(payment, "ok");
            });
            clickButton(dialog, "ok");
        });
        journal->addSheet();
        QCOMPARE(journal->rows()->rowCount(), 1);
        QCOMPARE(journal->rows()->dataset().text(0, u"Naznashenie"), QStringLiteral("Оплата труда за Март 2026"));
        QCOMPARE(journal->rows()->dataset().money(0, u"salarysumma"), rub("3450"));
        QCOMPARE(journal->rows()->dataset().money(0, u"calcSum"), Money());
        // Paid by transfer, the cash record linked to the sheet carries 0 in KassaMoney.
        QCOMPARE(SqlQuery::scalar(db(), "select KassaMoney from SKASSA where kod_salary>0").toInt(), 0);

        // The sheet's parts reach the employee's record of pay, and its print.
        TfmWorkPaySalary pay(m_f->dm());
        pay.load(m_anna);
        QCOMPARE(pay.grid()->model()->rowCount(), 1);
        const Money annaPay = pay.footer()->total("WorkSalaryPay");
        QVERIFY(annaPay > Money());
        pay.print();
        const XlsxCells payments(m_f->printed("Сведения о выплатах сотруднику*.xlsx").value(0));
        QCOMPARE(payments.text("B2"), QStringLiteral("Сотрудник: Смирнова Анна"));
        QCOMPARE(payments.text("B5"), QStringLiteral("Март"));
        // The print's J6 carries the same total as the window's footer.
        QCOMPARE(payments.text("J6"), annaPay.toPlainString());

        // A paid sheet is not paid twice.
        journal->grid()->setCurrentRow(0);
        // A second payment of the same sheet is refused and adds no SKASSA record.
        journal->paySheet();
        QCOMPARE(m_f->prompt().messages.last(),
                 QStringLiteral("По выбранному начислению уже произведена выплата!\nПлатеж не требуется!"));
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SKASSA").toLongLong(), 1);
    }

    // Another workstation saves a sheet under the number this one was
    // offered: the new sheet lands under the next one and the user is told.
    // A month saved over keeps its sheet's own number and says nothing of it.
    void aNumberTakenMeanwhileMovesOnAndASheetSavedOverKeepsItsOwn()
    {
        auto journal = m_f->open<TfmZurnalNashPerson>({1000, 400}, m_f->dm());
        journal->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        // Two no answers, one for each save's pay-now question.
        m_f->prompt().answers = {false, false};   // not paid now
        onNextDialog([this](QWidget *dialog) {
            auto *rashet = qobject_cast<TfmRashetSotr *>(dialog);
            rashet->setMonth({2026, 3});
            // The dialog's sheet carries number 1; saved for February with proposed set to 0, it
            // takes that number before the dialog's OK.
            PayrollSheet other = rashet->sheet();
            QCOMPARE(other.salarynomer, QStringLiteral("1"));
            other.month = {2026, 2};
            other.proposed = 0;
            PayrollJournal::save(db(), 0, other, false);
            clickButton(dialog, "ok");
        });
        journal->addSheet();
        const QString payNow = QStringLiteral("Провести платеж по кассе?");
        QCOMPARE(m_f->prompt().messages,
                 QStringList({"Номер 1 уже занят, начисление сохранено под номером 2.", payNow}));
        const Dataset &rows = journal->rows()->dataset();
        QCOMPARE(rows.text(journal->grid()->currentRow(), u"Naznashenie"), QStringLiteral("Оплата труда за Март 2026"));
        QCOMPARE(rows.text(journal->grid()->currentRow(), u"salarynomer"), QStringLiteral("2"));

        m_f->prompt().messages.clear();
        onNextDialog([](QWidget *dialog) {
            qobject_cast<TfmRashetSotr *>(dialog)->setMonth({2026, 3});
            clickButton(dialog, "ok");
        });
        // The same month again: its existing sheet is saved over and keeps number 2, so only the
        // pay question is asked.
        journal->addSheet();
        QCOMPARE(m_f->prompt().messages, QStringList({payNow}));
        QCOMPARE(journal->rows()->dataset().text(journal->grid()->currentRow(), u"salarynomer"), QStringLiteral("2"));
        // February's sheet from the other save and March's, with no third row.
        QCOMPARE(journal->rows()->rowCount(), 2);
    }

    void anUnpaidSheetIsRed()
    {
        auto journal = m_f->open<TfmZurnalNashPerson>({1000, 400}, m_f->dm());
        journal->setPeriod(QDate(2026, 1, 1), QDate(2026, 12, 31));
        m_f->prompt().answers = {false};   // not paid now
        onNextDialog([](QWidget *dialog) {
            qobject_cast<TfmRashetSotr *>(dialog)->setMonth({2026, 3});
            clickButton(dialog, "ok");
        });
        journal->addSheet();
        QCOMPARE(journal->rows()->rowCount(), 1);
        const QModelIndex first = journal->grid()->model()->index(0, 0);
        QCOMPARE(first.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        saveShot(journal.get(), "payroll-journal");

        journal->print();
        const XlsxCells sheet(m_f->printed("Отчет о начислениях*.xlsx").value(0));
        // Four title bands, one line for the sheet and a foot; the foot's E6 repeats its total.
        QCOMPARE(sheet.bands(), QStringList({"Title", "Title", "Title", "Title", "Line", "Foot"}));
        QCOMPARE(sheet.text("D5"), QStringLiteral("Оплата труда за Март 2026"));
        QCOMPARE(sheet.text("E6"), QStringLiteral("3450"));
    }

    void infoWindowsOpenOnTheMonthWithItsYear()
    {
        // A completed line of the 2nd, a day Anna worked: 1 000 less a cost of 200, 40 % of it hers.
        const qint64 o = order(db(), {client(db(), "Клиентка"), m_anna, day(2), 2, rub("40")});
        serviceLine(db(), o, {.price = rub("1000"), .cost = rub("200")});
        TfmInfoVipRabota work(m_f->dm());
        work.load(m_anna, 2026, 3);
        QCOMPARE(work.grid()->model()->rowCount(), 1);
        // (1000 − 200) × 40 % = 320, which the footer and the print's H6 both show.
        QCOMPARE(work.footer()->total("Sotrudniku"), rub("320"));
        work.print();
        const XlsxCells done(m_f->printed("Сведения о выполненных*.xlsx").value(0));
        QCOMPARE(done.text("G6"), QStringLiteral("1000"));
        QCOMPARE(done.text("H6"), QStringLiteral("320"));

        // December 2025, in the year before the other data: the period bar spans that whole month
        // and keeps the employee.
        work.load(m_anna, 2025, 12);
        QCOMPARE(work.bar()->from(), QDate(2025, 12, 1));
        QCOMPARE(work.bar()->to(), QDate(2025, 12, 31));
        QCOMPARE(work.bar()->kod_swork(), m_anna);

        TfmBonusWork bonuses(m_f->dm());
        bonuses.load(m_anna, 2026, 3);
        QCOMPARE(bonuses.grid()->model()->rowCount(), 1);
        // A fine of 500 next to the bonus of 1 000.
        onNextDialog([this](QWidget *dialog) {
            // A fine of 500; the dialog opens on the employee the window was loaded for.
            dialog->findChild<QRadioButton *>("fine")->setChecked(true);
            dialog->findChild<MoneyBox *>("amount")->setMoney(rub("500"));
            dialog->findChild<QPlainTextEdit *>("reason")->setPlainText(QStringLiteral("Опоздание"));
            QCOMPARE(dialog->findChild<QComboBox *>("employee")->currentData().toLongLong(), m_anna);
            clickButton(dialog, "ok");
        });
        bonuses.add();
        QCOMPARE(bonuses.grid()->model()->rowCount(), 2);
        QCOMPARE(bonuses.footer()->total("Summa"), rub("500"));
        bonuses.print();
        const XlsxCells sheet(m_f->printed("Сведения о поощрениях*.xlsx").value(0));
        QCOMPARE(sheet.text("E7"), QStringLiteral("1500"));
    }

    void directoryAndPayrollOpenTheInfoWindowsBehindTheirRights()
    {
        // Every right is on, built from a string of '1's of the rights' full length, and then the
        // bonus window's right is taken off.
        Rights rights = Rights::fromString(QString(RightsString::length, '1'));
        rights.fmBonusWork.Prava = false;
        const auto main = m_f->mainWindow({Staff::registerWindows}, rights);
        main->show();
        main->run(MenuCommand::MDIWork);
        auto *tab = qobject_cast<TfmMDIWork *>(main->openWindow(MenuCommand::MDIWork));
        QVERIFY(tab);
        QList<QAction *> infos;
        for (QAction *action : tab->findChildren<QAction *>())
            if (action->text().startsWith(QStringLiteral("Сведения о")))
                infos << action;
        // Opened from the main window, all three info commands are enabled, unlike on a bare tab.
        QCOMPARE(infos.size(), 3);
        for (QAction *action : infos)
            QVERIFY(action->isEnabled());
        tab->grid()->selectRow(0);
        infos[1]->trigger();
        // The bonus command, infos[1], is refused with the no-rights message rather than being
        // disabled.
        QCOMPARE(m_f->prompt().messages.value(0), noRightsMessage());

        onNextDialog([this](QWidget *dialog) {
            auto *work = qobject_cast<TfmInfoVipRabota *>(dialog);
            QVERIFY(work);
            // The work-done window opens on a period that starts on the first of a month.
            QCOMPARE(work->bar()->from().day(), 1);
            clickButton(dialog, "ok");
        });
        infos[0]->trigger();

        // The schedule and the payroll journal also open from the menu.
        main->run(MenuCommand::GrafRabSotr);
        QVERIFY(qobject_cast<TfmGrafRabSotr *>(main->openWindow(MenuCommand::GrafRabSotr)));
        main->run(MenuCommand::ZurnalNashPerson);
        QVERIFY(qobject_cast<TfmZurnalNashPerson *>(main->openWindow(MenuCommand::ZurnalNashPerson)));
    }
};

QTEST_MAIN(TestPayrollWindows)
#include "tst_payroll_windows.moc"
