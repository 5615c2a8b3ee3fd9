/*
 * Drives the order journal's modal dialogs for marking work started or completed and for putting a
 * master on or taking one off a shift, each through the free function that opens it. A handler
 * queued with onNextDialog runs when the next dialog appears, edits its fields and presses its
 * buttons. Meanwhile the fixture's prompt records messages and serves queued answers to yes/no
 * questions. After the function returns, the tests read ZPLAN, ZSERVICE, ZMATERIAL and SSMENA
 * directly to see what was saved. Every test starts from init's two employees, only one of them on
 * shift for Day.
 */
#include "core/db/sql_query.h"
#include "core/rights.h"
#include "core/ui/flat_list_view.h"
#include "orders/ui/add_master_dialog.h"
#include "orders/ui/delete_master_dialog.h"
#include "orders/ui/work_mark_dialog.h"
#include "support/joined_column.h"
#include "support/modal_step.h"
#include "support/salon_rows.h"
#include "support/window_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QWidget>

#include <memory>

namespace {

const QDate Day(2026, 3, 2);

// A rights string made entirely of '1' characters grants every right; only the main form's part is
// used.
MainRights allRights()
{
    return Rights::fromString(QString(RightsString::length, '1')).fmMain;
}

// Column 0 of the dialog's line tables holds the tick that decides whether a line is charged.
void setTicked(QTableWidget *grid, int row, bool ticked)
{
    grid->item(row, 0)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Returns an empty string for a cell with no item, which is how a blanked amount reads.
QString cell(QTableWidget *grid, int row, int column)
{
    return grid->item(row, column) ? grid->item(row, column)->text() : QString();
}

} // namespace

class TestWorkMarkDialogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    std::unique_ptr<QWidget> m_journal;   // stands for the order journal the dialogs open from
    qint64 m_anna = 0, m_olga = 0;

    Database &db() { return m_f->db(); }
    QVariant value(const QString &sql) { return SqlQuery::scalar(db(), sql); }

    // Inserts a bare order row for Anna on Day and returns its key. Length is stored in seconds,
    // and state goes into zakaztype, which the dialogs read and change.
    qint64 order(QTime start, int minutes, int state)
    {
        return SqlQuery(db(), "insert into ZPLAN (zakaznomer, dt, zakaztimebegin, zakaztimeitog, zakaztype, kod_swork)"
                              " values (1, :dt, :begin, :length, :state, :master)")
            .bind("dt", Day).bind("begin", QDateTime(Day, start)).bind("length", minutes * 60).bind("state", state)
            .bind("master", m_anna)
            .insert();
    }

private Q_SLOTS:
    // Only Anna starts on shift; Olga is free to be added.
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        m_journal = std::make_unique<QWidget>();
        m_anna = SalonRows::employee(db(), QStringLiteral("Анна Петрова"));
        m_olga = SalonRows::employee(db(), QStringLiteral("Ольга Смирнова"));
        SalonRows::shift(db(), m_anna, Day);
    }

    void cleanup()
    {
        m_journal.reset();
        m_f.reset();
    }

    void startAsksBeforeMeetingAnotherOrder()
    {
        // The 11:00 order occupies 11:00 to 12:00, so a start inside that hour clashes.
        order(QTime(11, 0), 60, 0);
        const qint64 kod = order(QTime(14, 0), 60, 0);
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Отметка начала работ по выполнению заказа"));
            QCOMPARE(dialog->findChild<QGroupBox *>()->title(), QStringLiteral("Время начала:"));
            auto *time = dialog->findChild<QTimeEdit *>("time");
            // The start time offered is the order's own start, and the master is the order's.
            QCOMPARE(time->time(), QTime(14, 0));
            QCOMPARE(dialog->findChild<QComboBox *>("master")->currentText(), QStringLiteral("Анна Петрова"));
            // 11:30 falls inside the other order; answering No to the question keeps the dialog
            // open with nothing saved.
            time->setTime(QTime(11, 30));
            m_f->prompt().answers = {false};
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_f->prompt().messages,
                     QStringList({"Время начала занято другим заказом!\n"
                                  "Вы, по-прежнему, хотите забронировать этот период времени?"}));
            // 14:10 clashes with nothing, so OK closes the dialog.
            time->setTime(QTime(14, 10));
            clickButton(dialog, "ok");
        });
        QVERIFY(markWork(m_journal.get(), m_f->dm(), allRights(), kod, WorkMarks::Mode::Start, Day, m_anna));
        // Marking the start moves the order from state 0 to 1 and saves the chosen time as its
        // start.
        QCOMPARE(value("select zakaztype from ZPLAN where kod = " + QString::number(kod)).toInt(), 1);
        QCOMPARE(value("select zakaztimebegin from ZPLAN where kod = " + QString::number(kod)).toString(),
                 QStringLiteral("2026-03-02 14:10:00"));
    }

    void completionChargesTheTickedLinesAndReturnsUnusedGoods()
    {
        // A started order (state 1), one hour from 11:00, so the offered end is 12:00.
        const qint64 kod = order(QTime(11, 0), 60, 1);
        SalonRows::serviceLine(db(), kod, SalonRows::rub("1000"), 5, 10);   // 5 % card, 10 % promotion
        SalonRows::serviceLine(db(), kod, SalonRows::rub("800"), 0, 0);
        // Picks out the 800-rouble line by its stored price and gives it a name.
        SqlQuery::run(db(), "update ZSERVICE set candiscount = 1, zakazname = 'Стрижка' where price = 8000000");
        SalonRows::goodsLine(db(), kod, SalonRows::rub("300"), 2, 0);
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Отметка об исполнении работы"));
            QCOMPARE(dialog->findChild<QGroupBox *>()->title(), QStringLiteral("Время окончания:"));
            QCOMPARE(dialog->findChild<QTimeEdit *>("time")->time(), QTime(12, 0));
            auto *services = dialog->findChild<QTableWidget *>("services");
            auto *goods = dialog->findChild<QTableWidget *>("goods");
            // The first line loses 5 % plus 10 %: 1000 - 150 = 850. The total 2250 is 850 + 800 +
            // two goods at 300.
            QCOMPARE(cell(services, 0, 5), QStringLiteral("850,00"));
            QCOMPARE(cell(services, 0, 6), QStringLiteral("Акция 10%"));
            QCOMPARE(cell(services, 1, 5), QStringLiteral("800,00"));
            QCOMPARE(cell(services, 1, 6), QStringLiteral("Скидки и акции не распространяются"));
            QCOMPARE(dialog->findChild<QLineEdit *>("total")->text(), QStringLiteral("2250"));
            // Unticking a line blanks its amount and drops it from the total, leaving 850.
            setTicked(services, 1, false);
            setTicked(goods, 0, false);
            QCOMPARE(cell(services, 1, 3), QString());
            QCOMPARE(cell(goods, 0, 3), QString());
            QCOMPARE(dialog->findChild<QLineEdit *>("total")->text(), QStringLiteral("850"));
            QVERIFY(dialog->findChild<QLabel *>("serviceTotals")->text().contains(QStringLiteral("Стоимость: 850,00")));
            // Ending at 12:40 makes the order 100 minutes long, stored below as 6000 seconds.
            dialog->findChild<QTimeEdit *>("time")->setTime(QTime(12, 40));
            saveShot(dialog, "work_mark_dialog");
            clickButton(dialog, "ok");
        });
        QVERIFY(markWork(m_journal.get(), m_f->dm(), allRights(), kod, WorkMarks::Mode::Completion, Day, m_anna));
        const QString order = QString::number(kod);
        // Completion sets state 2. The ch column follows each service line's tick in key order,
        // and the unticked goods line is gone from ZMATERIAL.
        QCOMPARE(value("select zakaztype from ZPLAN where kod = " + order).toInt(), 2);
        QCOMPARE(value("select zakaztimeitog from ZPLAN where kod = " + order).toInt(), 6000);
        QCOMPARE(joinedColumn(db(), "select ch from ZSERVICE where kod_zplan = " + order + " order by kod"), QStringLiteral("1,0"));
        QCOMPARE(value("select count(*) from ZMATERIAL where kod_zplan = " + order).toInt(), 0);
    }

    void marksNeedTheirRights()
    {
        // Each denied call shows the no-rights message once and returns false, and the order stays
        // in state 0.
        const qint64 kod = order(QTime(11, 0), 60, 0);
        MainRights rights = allRights();
        rights.ZurnalZakazovPravaOtmetkaStart = false;
        QVERIFY(!markWork(m_journal.get(), m_f->dm(), rights, kod, WorkMarks::Mode::Start, Day, m_anna));
        rights = allRights();
        rights.ZurnalZakazovPrava = false;
        QVERIFY(!putMasterOnShift(m_journal.get(), m_f->dm(), rights, Day));
        QVERIFY(!takeMasterOffShift(m_journal.get(), m_f->dm(), rights, Day));
        QCOMPARE(m_f->prompt().messages, QStringList(3, noRightsMessage()));
        QCOMPARE(value("select zakaztype from ZPLAN").toInt(), 0);
    }

    void masterGoesOnShiftOnceAndComesOffAfterAYes()
    {
        // The list holds both employees with nothing chosen. OK with no choice leaves a message,
        // and so does OK with Anna, who is already on shift. Olga with a 10:00 start is then
        // saved.
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Добавление мастера в смену"));
            auto *master = dialog->findChild<QComboBox *>("master");
            QCOMPARE(master->count(), 2);
            QCOMPARE(master->currentIndex(), -1);
            clickButton(dialog, "ok");
            QCOMPARE(m_f->prompt().messages, QStringList({"Выберите сотрудника заступающего на смену!"}));
            master->setCurrentIndex(master->findData(m_anna));
            clickButton(dialog, "ok");
            QCOMPARE(m_f->prompt().messages.last(), QStringLiteral("Невозможно повторно добавить сотрудника в смену!"));
            master->setCurrentIndex(master->findData(m_olga));
            dialog->findChild<QTimeEdit *>("begin")->setTime(QTime(10, 0));
            saveShot(dialog, "add_master_dialog");
            clickButton(dialog, "ok");
        });
        QVERIFY(putMasterOnShift(m_journal.get(), m_f->dm(), allRights(), Day));
        // The shift start is stored as seconds from midnight: 10 hours is 36000.
        QCOMPARE(value("select smenabegin from SSMENA where kod_swork = " + QString::number(m_olga)).toInt(), 10 * 3600);

        // Both masters are now on shift; the checks after the dialog show that row 1 was Olga.
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Мастера в смене"));
            auto *grid = dialog->findChild<FlatListView *>("grid");
            QCOMPARE(grid->model()->rowCount(), 2);
            grid->setCurrentRow(1);
            saveShot(dialog, "delete_master_dialog");
            // The queued No keeps the dialog open; the second OK goes ahead, and only Olga's shift
            // row is deleted.
            m_f->prompt().answers = {false};
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            clickButton(dialog, "ok");
        });
        QVERIFY(takeMasterOffShift(m_journal.get(), m_f->dm(), allRights(), Day));
        QCOMPARE(value("select count(*) from SSMENA where smenatype = 0").toInt(), 1);
        QCOMPARE(value("select count(*) from SSMENA where kod_swork = " + QString::number(m_olga)).toInt(), 0);
    }

    // Orders leave the book's page with their master's shift: the user is
    // told how many before agreeing, and "No" keeps the master and the orders.
    void takingAMasterWithOrdersOffSaysHowManyLeaveThePage()
    {
        // Both masters are on shift; Anna gets three orders on Day and one on the next day, which
        // the question must not count.
        SalonRows::shift(db(), m_olga, Day);
        for (const int hour : {10, 12, 15})
            order(QTime(hour, 0), 60, 0);
        SqlQuery::run(db(), "insert into ZPLAN (zakaznomer, dt, kod_swork) values (9, '2026-03-03', :m)", {{"m", m_anna}});
        // Selects Anna's row by her name rather than by a fixed row number.
        const auto chooseAnna = [this](QWidget *dialog) {
            auto *grid = dialog->findChild<FlatListView *>("grid");
            for (int row = 0; row < grid->model()->rowCount(); ++row)
                if (grid->model()->index(row, 0).data().toString() == QStringLiteral("Анна Петрова"))
                    grid->setCurrentRow(row);
        };
        // No to the question keeps the dialog open; Cancel then closes it, and the function
        // returns false with both shifts kept.
        onNextDialog([&](QWidget *dialog) {
            chooseAnna(dialog);
            m_f->prompt().answers = {false};
            clickButton(dialog, "ok");
            QVERIFY(dialog->isVisible());
            clickButton(dialog, "cancel");
        });
        QVERIFY(!takeMasterOffShift(m_journal.get(), m_f->dm(), allRights(), Day));
        const QString asked = QStringLiteral("У мастера на этот день 3 заказа. Со страницы журнала они исчезнут и"
                                             " вернутся, когда мастер снова будет поставлен на смену.\nСнять мастера"
                                             " со смены?");
        // Only one question was asked, and it counts the three orders on Day.
        QCOMPARE(m_f->prompt().messages, QStringList{asked});
        QCOMPARE(value("select count(*) from SSMENA where smenatype = 0").toInt(), 2);

        onNextDialog([&](QWidget *dialog) {
            chooseAnna(dialog);
            m_f->prompt().answers = {true};
            clickButton(dialog, "ok");
        });
        // With Yes the shift row goes but every ZPLAN row stays, the next-day order included.
        QVERIFY(takeMasterOffShift(m_journal.get(), m_f->dm(), allRights(), Day));
        QCOMPARE(value("select count(*) from SSMENA where kod_swork = " + QString::number(m_anna)).toInt(), 0);
        QCOMPARE(value("select count(*) from ZPLAN").toInt(), 4);   // the orders stay, off the page

        // Checks the noun form for counts ending in 1, in 2 to 4 and in the rest, with 11 and 104
        // as edge cases. The leading space stops "1 заказ." from matching inside "21 заказ.".
        const std::pair<int, const char *> counts[] = {{1, "1 заказ."}, {2, "2 заказа."}, {5, "5 заказов."},
                                                       {11, "11 заказов."}, {21, "21 заказ."}, {104, "104 заказа."}};
        for (const auto &[orders, words] : counts)
            QVERIFY2(TfmDeleteMaster::ordersLeaveQuestion(orders).contains(QString::fromUtf8(" ") + QString::fromUtf8(words)),
                     words);
    }
};

QTEST_MAIN(TestWorkMarkDialogs)
#include "tst_work_mark_dialogs.moc"
