/*
 * Drives journal windows over a test database: a one-day cash journal and a two-ended period
 * report, each declared by its columns, footer totals, dataset name and parameters. init writes
 * five cash rows around midnight between two days and opens the day journal on the first day.
 * cleanup destroys the journal before the fixture that owns the database. The tests cover day and
 * period navigation, footer sums, keeping the current record across reloads, rights on commands,
 * keyboard shortcuts, and bringing back period, column layout and filters from a settings file.
 */
#include "core/data_module.h"
#include "core/db/sql_query.h"
#include "core/money.h"
#include "core/rights.h"
#include "core/ui/command_panel.h"
#include "core/ui/date_box.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/journal_window.h"
#include "core/ui/window_memory.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QDate Monday(2026, 3, 2);

Money rub(const char *amount)
{
    // The parse result is dereferenced without a check, so callers pass only amounts written in
    // the dot form, such as "500.50".
    return *Money::parse(QString::fromLatin1(amount));
}

// The smallest journal: one day of the cash desk, income and expense summed
// under their columns and the day's total on a line of its own.
class DayOfCash : public JournalWindow
{
public:
    // Dates::Day gives the window a single-day bar. The dataset receives that day as kassadata.
    explicit DayOfCash(TDM &dm)
        : JournalWindow(dm, Dates::Day)
    {
        setColumns({{"tm", QStringLiteral("Время")},
                    {"KassaPrim", QStringLiteral("Примечание")},
                    {"prihod", QStringLiteral("Приход")},
                    {"rashod", QStringLiteral("Расход")}});
        // Income and expense totals have no caption. The day's signed sum sits under its own
        // caption, so KassaSumma is totalled even though it is not a shown column.
        setTotals({{"prihod", {}}, {"rashod", {}}, {"KassaSumma", QStringLiteral("Итого:")}});
        setKeyField("Kod");
        // Any write to SKASSA reloads the journal. This is why a row inserted straight into the
        // table shows in the totals without a refresh.
        reloadOnChangesOf({"SKASSA"});
        // The command is gated by the add right in prava, which the tests find unset at first.
        // Until a test sets it, the window refuses the command and the counter stays at zero.
        commands()->add({QStringLiteral("Добавить"), "add", &prava.KassaPravaAdd, [this] { ++added; }}, "refresh");
    }

    MainRights prava;
    int added = 0;
    int printed = 0;

protected:
    QString datasetName() const override { return QStringLiteral("dbKassa"); }
    // The chosen day goes to the dataset as its only parameter, so changing the day changes the
    // rows read.
    DatasetParams params() const override { return {{"kassadata", day()}}; }
    void printJournal() override { ++printed; }
};

// The cash report's period, both days whole.
class PeriodOfCash : public JournalWindow
{
public:
    explicit PeriodOfCash(TDM &dm)
        : JournalWindow(dm, Dates::Period)
    {
        setColumns({{"KassaPrim", QStringLiteral("Примечание")}, {"calcSumma", QStringLiteral("Сумма")}});
        setTotals({{"calcSumma", {}}});
    }

protected:
    QString datasetName() const override { return QStringLiteral("dbOtshetKassa"); }
    // The period's two ends are the parameters. Both days count whole, so a row at 00:00 on the
    // last day is inside.
    DatasetParams params() const override { return period(); }
    void printJournal() override {}
};

} // namespace

class TestJournalWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<DayOfCash> m_journal;

    // Inserts one cash row and returns its key. A negative amount is marked as expense (pr_rash 0)
    // and any other as income (1). The signed amount is stored as is, and KassaMoney and
    // kod_sarticle are fixed at 1.
    qint64 cash(const char *moment, const char *amount, const char *note)
    {
        const Money summa = rub(amount);
        SqlQuery q(m_f->db(), "insert into SKASSA (KassaData, pr_rash, KassaMoney, KassaSumma, KassaPrim, kod_sarticle)"
                                 " values (:at, :in, 1, :s, :prim, 1)");
        return q.bind("at", QString::fromLatin1(moment))
            .bind("in", summa.isNegative() ? 0 : 1)
            .bind("s", summa)
            .bind("prim", QString::fromUtf8(note))
            .insert();
    }

    // The notes of the rows, in the order shown.
    QStringList notes() const
    {
        QStringList shown;
        // Column 1 is KassaPrim, by the order given to setColumns.
        const QAbstractItemModel *model = m_journal->grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 1).data().toString();
        return shown;
    }

    QString currentNote() const
    {
        const int row = m_journal->grid()->currentRow();
        // Reads the note from the rows model by the grid's current row. -1 means there is no
        // current row, which gives an empty string.
        return row < 0 ? QString() : m_journal->rows()->value(row, u"KassaPrim").toString();
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        // Four rows fall on Monday, the last at 23:59, and one falls at 00:00 on Tuesday, so the
        // day boundary is tested at both ends. Monday's income is 1000 + 500.50 + 250.25 =
        // 1750.75, its expense -300, and its sum 1450.75.
        cash("2026-03-02 09:15:00", "1000", "стрижка");
        cash("2026-03-02 12:40:00", "500.50", "окрашивание");
        cash("2026-03-02 18:05:00", "-300", "хозтовары");
        cash("2026-03-02 23:59:00", "250.25", "маникюр");
        cash("2026-03-03 00:00:00", "200", "вторник");
        m_journal = std::make_unique<DayOfCash>(m_f->dm());
        m_journal->setDay(Monday);
        m_journal->resize(900, 420);
        m_journal->show();
    }

    void cleanup()
    {
        // The journal goes first, while the fixture and its database still exist.
        m_journal.reset();
        m_f.reset();
    }

    void changingTheDayReadsItsRows()
    {
        QCOMPARE(notes(), QStringList({"стрижка", "окрашивание", "хозтовары", "маникюр"}));
        saveShot(m_journal.get(), "journal_window");

        // The bar's buttons are found by object name, so these tests depend on those names.
        m_journal->findChild<QToolButton *>("nextDay")->click();
        QCOMPARE(m_journal->day(), Monday.addDays(1));
        QCOMPARE(notes(), QStringList({"вторник"}));

        m_journal->findChild<QToolButton *>("previousDay")->click();
        QCOMPARE(notes().size(), 4);

        // Typing reads once the date is whole; a half-typed one leaves the rows be.
        QLineEdit *date = m_journal->findChild<DateBox *>("day")->edit();
        // A three-digit year is not a date, so the rows stay those of Monday.
        date->setText("03.03.202");
        QCOMPARE(notes().size(), 4);
        date->setText("03.03.2026");
        QCOMPARE(notes(), QStringList({"вторник"}));
        // No message came up, so the incomplete date was passed over quietly.
        QVERIFY(m_f->prompt().messages.isEmpty());
    }

    void footerSumsTheRowsShown()
    {
        QCOMPARE(m_journal->total("prihod").value<Money>(), rub("1750.75"));
        QCOMPARE(m_journal->total("rashod").value<Money>(), rub("-300"));
        QCOMPARE(m_journal->total("KassaSumma").value<Money>(), rub("1450.75"));
        // A column not named in setTotals has no total, and total returns a null QVariant for it.
        QVERIFY(m_journal->total("KassaPrim").isNull());

        m_journal->setDay(Monday.addDays(1));
        QCOMPARE(m_journal->total("prihod").value<Money>(), rub("200"));
        // Tuesday has no expense, and the empty total equals a default Money.
        QCOMPARE(m_journal->total("rashod").value<Money>(), Money());

        // A cash row written anywhere counts at once.
        cash("2026-03-03 10:00:00", "-45.10", "вода");
        QCOMPARE(m_journal->total("rashod").value<Money>(), rub("-45.10"));
        // 200 − 45.10 = 154.90.
        QCOMPARE(m_journal->total("KassaSumma").value<Money>(), rub("154.90"));
    }

    void currentRecordStaysAcrossReadings()
    {
        // Row 2 is the 18:05 expense. Its key is kept so the row can be deleted later.
        const qint64 later = m_journal->rows()->value(2, u"Kod").toLongLong();
        m_journal->grid()->setCurrentRow(2);
        QCOMPARE(currentNote(), QStringLiteral("хозтовары"));

        // A row read in above it moves the record down, and it stays current.
        cash("2026-03-02 08:00:00", "100", "рано утром");
        // The 08:00 row comes first and pushes the record from row 2 to row 3. The current record
        // follows its key, not its place.
        m_journal->refresh();
        QCOMPARE(notes().first(), QStringLiteral("рано утром"));
        QCOMPARE(currentNote(), QStringLiteral("хозтовары"));

        // Sorted by note, the rows keep that order when read again and the record stays current.
        m_journal->grid()->sortByColumn(1, Qt::AscendingOrder);
        // Sorted by note, the record stands last, at row 4.
        m_journal->refresh();
        QCOMPARE(notes(), QStringList({"маникюр", "окрашивание", "рано утром", "стрижка", "хозтовары"}));
        QCOMPARE(currentNote(), QStringLiteral("хозтовары"));

        // Gone, its place goes to the row that now stands there.
        SqlQuery(m_f->db(), "delete from SKASSA where Kod=:kod").bind("kod", later).exec();
        const int place = m_journal->grid()->currentIndex().row();
        m_journal->refresh();
        // After the delete, four rows remain, so the highest row is 3. The old place 4 becomes
        // min(4, 3) = 3, and some record is still current.
        QCOMPARE(m_journal->grid()->currentIndex().row(), std::min(place, 3));
        QVERIFY(!currentNote().isEmpty());
    }

    void periodBarReadsBothEnds()
    {
        PeriodOfCash report(m_f->dm());
        report.setPeriod(Monday, Monday);
        report.show();
        // From Monday to Monday the report reads the four Monday rows, summing to 1450.75. The
        // Tuesday 00:00 row is outside.
        QCOMPARE(report.rows()->rowCount(), 4);
        QCOMPARE(report.total("calcSumma").value<Money>(), rub("1450.75"));

        // Typing the end reloads as soon as the text is a whole date. Five rows means both Monday
        // and Tuesday are read.
        report.findChild<DateBox *>("to")->edit()->setText("03.03.2026");
        QCOMPARE(report.rows()->rowCount(), 5);
        // From Tuesday onward only the 200 row remains.
        report.findChild<DateBox *>("from")->setDate(Monday.addDays(1));
        QCOMPARE(report.rows()->rowCount(), 1);
        QCOMPARE(report.total("calcSumma").value<Money>(), rub("200"));
    }

    void commandWithoutItsRightIsRefused()
    {
        // The button and the action both go through the same right check, and each gives one
        // no-rights message.
        clickButton(m_journal.get(), "add");
        m_journal->commands()->action("add")->trigger();
        QCOMPARE(m_f->prompt().messages, QStringList({noRightsMessage(), noRightsMessage()}));
        QCOMPARE(m_journal->added, 0);

        m_journal->prava.KassaPravaAdd = true;
        clickButton(m_journal.get(), "add");
        QCOMPARE(m_journal->added, 1);

        // Printing asks for no right.
        m_journal->print();
        QCOMPARE(m_journal->printed, 1);
        QCOMPARE(m_f->prompt().messages.size(), 2);
    }

    void everydayKeysWorkAnywhereInTheJournal()
    {
        m_journal->prava.KassaPravaAdd = true;
        // Shortcuts fire only in the active window, so the test waits for activation before
        // pressing keys on the grid.
        m_journal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_journal.get()));
        m_journal->grid()->setFocus();

        // Alt+Right and Alt+Left move the day, Insert runs "add" and Ctrl+P prints, all pressed on
        // the grid.
        QTest::keyClick(m_journal->grid(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(m_journal->day(), Monday.addDays(1));
        QTest::keyClick(m_journal->grid(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(m_journal->day(), Monday);
        QTest::keyClick(m_journal->grid(), Qt::Key_Insert);
        QCOMPARE(m_journal->added, 1);
        QTest::keyClick(m_journal->grid(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(m_journal->printed, 1);
        // The menu item shows its key.
        QCOMPARE(m_journal->commands()->action("add")->shortcut(), QKeySequence(Qt::Key_Insert));
    }

    void periodAndColumnsComeBackAfterARestart()
    {
        QTemporaryDir home;
        // Settings go to a file inside a temporary directory, which is removed with the directory
        // when the test ends.
        WindowMemory::useFileBeside(home.filePath("Tavrenix.ini"));
        const QDate from(2026, 3, 3), to(2026, 3, 3);
        {
            PeriodOfCash report(m_f->dm());
            // Window settings are stored under the object name, so the second window must carry
            // the same name to get them back.
            report.setObjectName("fmPeriodOfCash");
            report.show();
            report.setPeriod(from, to);
            report.grid()->setColumnWidth(0, 222);
            report.grid()->horizontalHeader()->moveSection(1, 0);
        }
        PeriodOfCash again(m_f->dm());
        again.setObjectName("fmPeriodOfCash");
        again.show();
        QCOMPARE(again.from(), from);
        QCOMPARE(again.to(), to);
        QCOMPARE(again.grid()->columnWidth(0), 222);
        // Column 1 was moved to the front, so its visual index is 0.
        QCOMPARE(again.grid()->horizontalHeader()->visualIndex(1), 0);
        // A filter comes back when the window is next shown, under the name
        // the window has by then.
        {
            PeriodOfCash report(m_f->dm());
            auto *tick = new QCheckBox(&report);
            tick->setObjectName("onlyCash");
            // The filter is registered before the window has its name, and it is stored under the
            // name the window carries later.
            WindowMemory::keepFilter(tick);
            report.setObjectName("fmPeriodOfCash");
            report.show();
            tick->setChecked(true);
        }
        PeriodOfCash third(m_f->dm());
        auto *tick = new QCheckBox(&third);
        tick->setObjectName("onlyCash");
        WindowMemory::keepFilter(tick);
        third.setObjectName("fmPeriodOfCash");
        // Restoring waits for show, so before it the box is still unticked.
        QVERIFY(!tick->isChecked());
        third.show();
        QVERIFY(tick->isChecked());
        // A day journal still opens on today.
        WindowMemory::useFileBeside({});
        DayOfCash day(m_f->dm());
        QCOMPARE(day.day(), QDate::currentDate());
    }
};

QTEST_MAIN(TestJournalWindow)
#include "tst_journal_window.moc"
