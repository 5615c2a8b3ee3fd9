/*
 * Tests the cash journal, the cash orders journal, the cash operation dialog and the order payment
 * dialog through their commands and widgets. Each test gets a fresh fixture with cash order
 * counters KO1 = 10 and KO2 = 40, full rights on both journals, and one operation dialog and one
 * cash order dialog that every journal built here shares. A dialog's answers are registered with
 * onNextDialog before the command that opens it runs. The tests then check SKASSA and KO directly,
 * read the fixture's recorded prompt messages and printed files, and save screenshots.
 */
#include "cash/cash_operations.h"
#include "cash/cash_orders.h"
#include "cash/ui/cash_journal_operation_dialog.h"
#include "cash/ui/cash_journal_window.h"
#include "cash/ui/cash_order_dialog.h"
#include "cash/ui/cash_orders_journal_window.h"
#include "cash/ui/cash_windows.h"
#include "core/db/sql_query.h"
#include "core/directories/program_params.h"
#include "core/rights.h"
#include "core/ui/command_panel.h"
#include "core/ui/date_box.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/main_window.h"
#include "core/ui/money_box.h"
#include "orders/ui/order_payment_dialog.h"
#include "support/modal_step.h"
#include "support/salon_rows.h"
#include "support/window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

using SalonRows::rub;

namespace {

// The day every cash journal built by journal() is set to. Operations timed on it fall inside that
// journal.
const QDate Monday(2026, 3, 2);
constexpr qint64 ServicesArticle = 1;    // "Оплата услуг и товаров", income
constexpr qint64 HouseholdArticle = 5;   // "Хозяйственные расходы", expense

// Finds a child widget by objectName and asserts that it exists, so a renamed widget fails at the
// lookup rather than later on a null pointer.
template <class T>
T *field(QWidget *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(name);
    Q_ASSERT(found);
    return found;
}

// Selects the combo entry whose item data equals kod. findData gives −1 when no entry has it,
// which leaves the combo without a selection.
void chooseArticle(QWidget *dialog, qint64 kod)
{
    auto *article = field<QComboBox>(dialog, "article");
    article->setCurrentIndex(article->findData(kod));
}

} // namespace

class TestCashWindows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> m_f;
    MainRights m_rights;
    // These two dialogs live for the whole test and are handed by reference into every journal
    // window. cleanup resets them before the fixture they were built from.
    std::unique_ptr<TfmOplataKassa> m_operation;
    std::unique_ptr<TfmAddEditKO> m_cashOrder;

    Database &db() { return m_f->db(); }

    // The moment is parsed as "yyyy-MM-dd HH:mm". With article 0, income gets the services article
    // and expense the household one. The key of the new SKASSA row is returned.
    qint64 cash(const char *moment, bool income, bool cashMoney, const char *amount, const char *note,
                qint64 article = 0)
    {
        CashOperation op;
        op.KassaData = QDateTime::fromString(QString::fromLatin1(moment), QStringLiteral("yyyy-MM-dd HH:mm"));
        op.pr_rash = income;
        op.KassaMoney = cashMoney;
        op.amount = rub(amount);
        op.KassaPrim = QString::fromUtf8(note);
        op.kod_sarticle = article ? article : (income ? ServicesArticle : HouseholdArticle);
        return CashOperations::add(db(), op).kod;
    }

    // Reads KassaSumma as raw units. The data table below stores it in ten-thousandths, so an
    // expense of 250 reads back as −2 500 000 units, which is rub("-250").
    Money stored(qint64 kod)
    {
        return Money::fromUnits(
            SqlQuery::scalar(db(), "select KassaSumma from SKASSA where Kod = :k", {{"k", kod}}).toLongLong());
    }
    qint64 count(const char *sql) { return SqlQuery::scalar(db(), QString::fromUtf8(sql)).toLongLong(); }

    // Builds a cash journal for Monday at 1000×480, using the test's rights and shared dialogs and
    // the user "Кассир".
    std::unique_ptr<TfmKassa> journal()
    {
        auto window = std::make_unique<TfmKassa>(m_f->dm(), m_rights, *m_operation, *m_cashOrder, QStringLiteral("Кассир"));
        window->setDay(Monday);
        return m_f->show(std::move(window), {1000, 480});
    }

    // The notes of all rows in display order. The tests use them to tell which rows a journal
    // shows.
    static QStringList notes(const JournalWindow &window)
    {
        QStringList shown;
        for (int row = 0; row < window.rows()->rowCount(); ++row)
            shown << window.rows()->value(row, u"KassaPrim").toString();
        return shown;
    }

    // Makes the last row with a matching note current. If no note matches, the selection is left
    // as it was.
    static void selectNote(JournalWindow &window, const QString &note)
    {
        for (int row = 0; row < window.rows()->rowCount(); ++row)
            if (window.rows()->value(row, u"KassaPrim").toString() == note)
                window.grid()->setCurrentRow(row);
    }

private Q_SLOTS:
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        ProgramParams params = ProgramParamsStore::read(db());
        // Next numbers follow from these counters: an incoming order is offered 10 + 1 = 11 and an
        // outgoing one 40 + 1 = 41.
        params.KO1 = 10;
        params.KO2 = 40;
        ProgramParamsStore::write(db(), params);
        m_rights = {};
        m_rights.KassaPravaAdd = m_rights.KassaPravaEdit = m_rights.KassaPravaDelete = true;
        m_rights.ZurnalUchetKOPravaAdd = m_rights.ZurnalUchetKOPravaEdit = m_rights.ZurnalUchetKOPravaDelete = true;
        m_operation = std::make_unique<TfmOplataKassa>(m_f->dm(), nullptr);
        m_cashOrder = std::make_unique<TfmAddEditKO>(m_f->dm(), nullptr);
    }

    void cleanup()
    {
        m_operation.reset();
        m_cashOrder.reset();
        m_f.reset();
    }

    // The calendar day holds 23:59 and not the next 00:00; the totals split
    // cash from non-cash; the filters narrow the list.
    void theDayItsTotalsAndFilters()
    {
        // The 23:59 row belongs to Monday, while the 00:00 row on the next day must stay out of
        // the list.
        cash("2026-03-02 09:15", true, true, "1000", "стрижка");
        cash("2026-03-02 12:00", true, false, "500", "по карте");
        cash("2026-03-02 18:05", false, true, "300", "хозтовары");
        cash("2026-03-02 23:59", true, true, "250", "поздний");
        cash("2026-03-03 00:00", true, true, "200", "вторник");
        auto window = journal();
        QCOMPARE(notes(*window), QStringList({"стрижка", "по карте", "хозтовары", "поздний"}));
        // Income is 1000 + 500 + 250 = 1750, of which 1000 + 250 = 1250 is cash and 500 is
        // non-cash. Expense is totalled negative as −300.
        QCOMPARE(window->total("prihod").value<Money>(), rub("1750"));
        QCOMPARE(window->total("rashod").value<Money>(), rub("-300"));
        QCOMPARE(window->total("prihodNal").value<Money>(), rub("1250"));
        QCOMPARE(window->total("prihodBezNal").value<Money>(), rub("500"));
        QCOMPARE(window->total("rashodNal").value<Money>(), rub("-300"));
        saveShot(window.get(), "cash_journal");

        field<QCheckBox>(window.get(), "cashOnly")->setChecked(true);
        QCOMPARE(notes(*window), QStringList({"стрижка", "хозтовары", "поздний"}));
        field<QCheckBox>(window.get(), "expenseOnly")->setChecked(true);
        QCOMPARE(notes(*window), QStringList({"хозтовары"}));
        field<QCheckBox>(window.get(), "incomeOnly")->setChecked(true);   // both kinds again
        QCOMPARE(notes(*window).size(), 3);
        // Filtering by the household article, with both kinds again, leaves only the one expense.
        auto *article = field<QComboBox>(window.get(), "articleFilter");
        article->setCurrentIndex(article->findData(HouseholdArticle));
        QCOMPARE(notes(*window), QStringList({"хозтовары"}));

        window->print();
        // Printing writes one spreadsheet, matched here by its name pattern.
        QCOMPARE(m_f->printed("Журнал кассы*.xlsx").size(), 1);
    }

    // A new cash expense of 250 with "Печать КО" stores −250 and issues and
    // prints an outgoing cash order; edited, it shows 250 under "Расход".
    // Each edit keeps that one cash order under its number, brought up to
    // date; "Печать КО" only decides whether it is printed again.
    void anExpenseAddedAndEdited()
    {
        auto window = journal();
        // The handler must be registered before the command runs, because the command opens the
        // dialog modally.
        onNextDialog([](QWidget *dialog) {
            field<QRadioButton>(dialog, "expense")->setChecked(true);
            QVERIFY(dialog->windowTitle().endsWith(QStringLiteral("Расход")));
            chooseArticle(dialog, HouseholdArticle);
            field<MoneyBox>(dialog, "amount")->setMoney(rub("250"));
            field<QLineEdit>(dialog, "note")->setText(QStringLiteral("швабра"));
            QVERIFY(field<QCheckBox>(dialog, "printKO")->isChecked());
            saveShot(dialog, "cash_operation_dialog");
            clickButton(dialog, "ok");
        });
        window->commands()->run("add");
        QCOMPARE(notes(*window), QStringList({"швабра"}));
        // After saving, the new row is the current one, so its key is read from the current row.
        const qint64 kod = window->rows()->value(window->grid()->currentRow(), u"Kod").toLongLong();
        QCOMPARE(stored(kod), rub("-250"));
        const qint64 kod_ko = CashOperations::cashOrderOf(db(), kod);
        QCOMPARE(CashOrders::read(db(), kod_ko).kotype, CashOrderKind::Outgoing);
        // 41 comes from KO2 = 40 + 1. An outgoing order prints under the "ko-2" name.
        QCOMPARE(CashOrders::read(db(), kod_ko).konomer, 41);
        QCOMPARE(m_f->printed("ko-2*.docx").size(), 1);

        onNextDialog([](QWidget *dialog) {
            QVERIFY(field<QRadioButton>(dialog, "expense")->isChecked());
            QCOMPARE(field<MoneyBox>(dialog, "amount")->money(), rub("250"));
            QCOMPARE(field<QComboBox>(dialog, "article")->currentData().toLongLong(), HouseholdArticle);
            field<MoneyBox>(dialog, "amount")->setMoney(rub("260"));
            clickButton(dialog, "ok");
        });
        window->commands()->run("edit");
        // The edit links the same cash order and brings its amount up to 260. "Печать КО" is still
        // checked, so a second print appears.
        QCOMPARE(CashOperations::cashOrderOf(db(), kod), kod_ko);
        QCOMPARE(CashOrders::read(db(), kod_ko).kosumma, rub("260"));
        QCOMPARE(m_f->printed("ko-2*.docx").size(), 2);

        onNextDialog([](QWidget *dialog) {
            field<MoneyBox>(dialog, "amount")->setMoney(rub("250"));
            field<QCheckBox>(dialog, "printKO")->setChecked(false);
            clickButton(dialog, "ok");
        });
        window->commands()->run("edit");
        QCOMPARE(stored(kod), rub("-250"));
        QCOMPARE(CashOperations::cashOrderOf(db(), kod), kod_ko);
        QCOMPARE(CashOrders::read(db(), kod_ko).kosumma, rub("250"));
        QCOMPARE(CashOrders::read(db(), kod_ko).konomer, 41);
        // Still only one KO row: edits never issue a second order. With "Печать КО" cleared, the
        // print count stays at 2.
        QCOMPARE(count("select count(*) from KO"), 1);
        QCOMPARE(m_f->printed("ko-2*.docx").size(), 2);
    }

    // Deleting an operation takes its cash order along, after the question.
    void deletingAsksAndTakesTheCashOrder()
    {
        CashOperation op;
        op.KassaData = QDateTime(Monday, QTime(10, 0));
        op.amount = rub("100");
        op.KassaPrim = QStringLiteral("с ордером");
        // Unlike cash(), this add passes true as its third argument. After the deletion below, no
        // row is left in KO.
        CashOperations::add(db(), op, true);
        auto window = journal();
        // The question is recorded by the fixture's prompt and the deletion goes ahead.
        window->commands()->run("delete");
        QCOMPARE(m_f->prompt().messages.last(), QStringLiteral("Удалить выбранную кассовую операцию?"));
        QVERIFY(notes(*window).isEmpty());
        QCOMPARE(count("select count(*) from KO"), 0);
        // With no rows left, nothing is selected, so a second delete only asks the user to choose
        // an operation.
        window->commands()->run("delete");
        QCOMPARE(m_f->prompt().messages.last(), QStringLiteral("Выберите кассовую операцию для удаления!"));
    }

    // A cash row without a cash order gets one through "Кассовый ордер":
    // КО-1 for income under the next number, the row linked to it; a
    // non-cash row needs none.
    void aCashOrderForARowWithoutOne()
    {
        cash("2026-03-02 11:00", true, true, "700", "без ордера");
        cash("2026-03-02 12:00", true, false, "500", "по карте");
        auto window = journal();
        selectNote(*window, QStringLiteral("по карте"));
        // A non-cash row is refused with a message, and no dialog opens.
        window->commands()->run("printOrder");
        QCOMPARE(m_f->prompt().messages.last(),
                 QStringLiteral("Это безналичная кассовая операция!\rВыписка КО не требуется!"));

        selectNote(*window, QStringLiteral("без ордера"));
        onNextDialog([](QWidget *dialog) {
            QVERIFY(field<QRadioButton>(dialog, "ko1")->isChecked());
            // The dialog proposes an incoming order (ko1) numbered 11 = KO1 + 1, with amount and
            // basis taken from the row. The credit field is disabled.
            QCOMPARE(field<QSpinBox>(dialog, "number")->value(), 11);
            QCOMPARE(field<MoneyBox>(dialog, "amount")->money(), rub("700"));
            QCOMPARE(field<QLineEdit>(dialog, "basis")->text(), QStringLiteral("без ордера"));
            QVERIFY(!field<QLineEdit>(dialog, "credit")->isEnabled());
            QCOMPARE(field<QGroupBox>(dialog, "personGroup")->title(), QStringLiteral("Принято от Ф.И.О."));
            saveShot(dialog, "cash_order_dialog");
            clickButton(dialog, "ok");
        });
        window->commands()->run("printOrder");
        const qint64 kod = window->rows()->value(window->grid()->currentRow(), u"Kod").toLongLong();
        const qint64 kod_ko = CashOperations::cashOrderOf(db(), kod);
        QVERIFY(kod_ko != 0);
        QCOMPARE(CashOrders::read(db(), kod_ko).konomer, 11);
        QCOMPARE(stored(kod), rub("700"));
        QCOMPARE(m_f->printed("ko-1*.docx").size(), 1);

        // Printed again, the row's order is not issued anew.
        window->commands()->run("printOrder");
        QCOMPARE(count("select count(*) from KO"), 1);
        QCOMPARE(m_f->printed("ko-1*.docx").size(), 2);
    }

    // The cash orders journal: the number offered follows the kind, and a
    // counter set back passes over the numbers the year already has; an
    // edited order keeps its own number although later orders came after it.
    void cashOrdersJournalKeepsNumbersOnEdit()
    {
        // The period spans today, because orders added from this journal are dated with the
        // current date.
        auto window = m_f->open<TfmZurnalUchetKO>({1000, 480}, m_f->dm(), m_rights, *m_cashOrder, nullptr);
        window->setPeriod(QDate::currentDate().addDays(-1), QDate::currentDate().addDays(1));
        auto add = [&](bool outgoing, const char *amount, int offered) {
            onNextDialog([outgoing, amount, offered](QWidget *dialog) {
                QCOMPARE(field<QSpinBox>(dialog, "number")->value(), offered);
                field<QRadioButton>(dialog, outgoing ? "ko2" : "ko1")->setChecked(true);
                // Switching to ko2 changes the offered number to 41. ko1 keeps the number offered
                // at first.
                QCOMPARE(field<QSpinBox>(dialog, "number")->value(), outgoing ? 41 : offered);
                field<MoneyBox>(dialog, "amount")->setMoney(rub(amount));
                field<QLineEdit>(dialog, "basis")->setText(QStringLiteral("взнос"));
                field<QCheckBox>(dialog, "print")->setChecked(false);
                clickButton(dialog, "ok");
            });
            window->commands()->run("add");
        };
        add(false, "100", 11);
        const qint64 first = window->rows()->value(window->grid()->currentRow(), u"kod").toLongLong();
        ProgramParams params = ProgramParamsStore::read(db());
        params.KO1 = 10;   // 11 is this year's already: the second order is offered 12
        ProgramParamsStore::write(db(), params);
        add(false, "200", 12);
        QCOMPARE(window->rows()->rowCount(), 2);
        // Each order added from this journal also creates a cash row linked to it through kod_ko.
        QCOMPARE(count("select count(*) from SKASSA where kod_ko <> 0"), 2);

        // The counter is raised to 25 before the edit, yet the edited order keeps its number 11.
        params.KO1 = 25;
        ProgramParamsStore::write(db(), params);
        window->grid()->setCurrentRow(window->grid()->findKey(first));
        onNextDialog([](QWidget *dialog) {
            QCOMPARE(field<QSpinBox>(dialog, "number")->value(), 11);
            field<MoneyBox>(dialog, "amount")->setMoney(rub("150"));
            field<QCheckBox>(dialog, "print")->setChecked(false);
            clickButton(dialog, "ok");
        });
        window->commands()->run("edit");
        QCOMPARE(CashOrders::read(db(), first).konomer, 11);
        QCOMPARE(CashOrders::read(db(), first).kosumma, rub("150"));
        // 150 is stored as 1 500 000 ten-thousandths on the cash row of the first order, the one
        // with min(kod).
        QCOMPARE(count("select KassaSumma from SKASSA where kod_ko = (select min(kod) from KO)"), 1500000);
        saveShot(window.get(), "cash_orders_journal");

        window->grid()->setCurrentRow(window->grid()->findKey(first));
        // Deleting the order also deletes its linked cash row: two cash rows become one.
        window->commands()->run("delete");
        QCOMPARE(window->rows()->rowCount(), 1);
        QCOMPARE(count("select count(*) from SKASSA"), 1);
    }

    // Another workstation saves an order under the number this one was
    // offered: the order left with that number lands under the next one,
    // the user is told, and the journal and the print show the number saved.
    void aNumberTakenMeanwhileMovesOnAndIsShownAsSaved()
    {
        auto window = m_f->open<TfmZurnalUchetKO>({1000, 480}, m_f->dm(), m_rights, *m_cashOrder, nullptr);
        window->setPeriod(QDate::currentDate().addDays(-1), QDate::currentDate().addDays(1));
        // While the dialog is open with 11 offered, another order is issued directly and takes 11.
        // This stands for a save from another workstation before "ok".
        onNextDialog([this](QWidget *dialog) {
            QCOMPARE(field<QSpinBox>(dialog, "number")->value(), 11);
            CashOrder other = CashOrders::forOperation(db(), true, QDate::currentDate(), rub("50"), {}, {});
            CashOrders::issue(db(), other);
            field<MoneyBox>(dialog, "amount")->setMoney(rub("100"));
            clickButton(dialog, "ok");
        });
        window->commands()->run("add");
        QCOMPARE(m_f->prompt().messages,
                 QStringList({"Номер 11 уже занят, кассовый ордер сохранён под номером 12."}));
        const qint64 kod = window->rows()->value(window->grid()->currentRow(), u"kod").toLongLong();
        QCOMPARE(CashOrders::read(db(), kod).kosumma, rub("100"));
        // Both the journal row and the printed text carry the number actually saved, 12, and not
        // the 11 that was offered.
        QCOMPARE(window->rows()->value(window->grid()->currentRow(), u"konomer").toLongLong(), 12);
        const QStringList printed = m_f->printed("ko-1*.docx");
        QCOMPARE(printed.size(), 1);
        QVERIFY2(printed.first().contains(QStringLiteral("№ 12")), qPrintable(printed.first()));
    }

    // The payment proposes the client's debt; an edited expense row is shown
    // under its own kind even when its article is an income article.
    void paymentProposesTheDebtAndKeepsTheKindOnEdit()
    {
        // Worked example: an order of 2000 with a cash payment of 500 gives a balance of −1500,
        // and the dialog proposes 1500 as the amount.
        const qint64 client = SalonRows::client(db(), QStringLiteral("Орлова Мария"), 1);
        const qint64 order = SalonRows::order(db(), client, 2, Monday);
        SalonRows::serviceLine(db(), order, rub("2000"), 0, 0);
        SalonRows::cash(db(), client, rub("500"));
        TfmOplataUslugiTovar dialog(m_f->dm());
        onNextDialog([](QWidget *d) {
            QCOMPARE(field<QLineEdit>(d, "client")->text(), QStringLiteral("Орлова Мария"));
            QCOMPARE(field<QLineEdit>(d, "balance")->text(), Money(rub("-1500")).toDisplayString());
            QCOMPARE(field<QLineEdit>(d, "ordered")->text(), Money(rub("2000")).toDisplayString());
            QCOMPARE(field<MoneyBox>(d, "amount")->money(), rub("1500"));
            QCOMPARE(field<QComboBox>(d, "article")->currentData().toLongLong(), ServicesArticle);
            // Choosing non-cash disables "Печать КО", so the saved payment has KO = 0. 1500 is
            // stored as 15 000 000.
            field<QRadioButton>(d, "nonCash")->setChecked(true);
            QVERIFY(!field<QCheckBox>(d, "printKO")->isEnabled());
            saveShot(d, "order_payment_dialog");
            clickButton(d, "ok");
        });
        QVERIFY(dialog.pay(client, order, Monday, QStringLiteral("Оплата заказа №1 02.03.2026")));
        QCOMPARE(count("select count(*) from SKASSA where kod_zplan <> 0 and KassaSumma = 15000000 and KO = 0"), 1);

        // An expense booked under the income services article. On edit it must still open as an
        // expense and stay at −300.
        const qint64 refund = cash("2026-03-02 16:00", false, true, "300", "возврат", ServicesArticle);
        onNextDialog([](QWidget *d) {
            QVERIFY(field<QRadioButton>(d, "expense")->isChecked());
            QCOMPARE(field<MoneyBox>(d, "amount")->money(), rub("300"));
            field<QCheckBox>(d, "printKO")->setChecked(false);
            clickButton(d, "ok");
        });
        QVERIFY(dialog.editPayment(client, refund));
        QCOMPARE(stored(refund), rub("-300"));
    }

    // Typed where money changes hands, two decimals are stored as typed; a
    // third, or more than a cash order can print, is refused with a message
    // naming the field, the dialog stays open and nothing is stored. One
    // table for the cash operation, the order payment and the cash order.
    void typedAmountsAreWholeKopecks_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");   // KassaSumma in ten-thousandths; -1: refused
        for (const char *dialog : {"operation", "payment", "cash order"}) {
            // Worked example: 100,12 is stored as 1 001 200 ten-thousandths, and 999999999,99 is
            // the largest value accepted. A third decimal, or 1000000000 and above, is refused,
            // shown as −1.
            QTest::addRow("%s 100,12", dialog) << dialog << "100,12" << qint64(1'001'200);
            QTest::addRow("%s 999999999,99", dialog) << dialog << "999999999,99" << qint64(9'999'999'999'900);
            QTest::addRow("%s 0,005", dialog) << dialog << "0,005" << qint64(-1);
            QTest::addRow("%s 100,125", dialog) << dialog << "100,125" << qint64(-1);
            QTest::addRow("%s 999999999,999", dialog) << dialog << "999999999,999" << qint64(-1);
            QTest::addRow("%s 1000000000", dialog) << dialog << "1000000000" << qint64(-1);
        }
    }

    void typedAmountsAreWholeKopecks()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        // Replaces the box's text by typing and commits it. The box must hold exactly what
        // Money::parse gives, including a third decimal, so any refusal has to happen at "ok".
        const auto type = [typed, dialog](QWidget *d) {
            auto *box = field<MoneyBox>(d, "amount");
            box->selectAll();
            QTest::keyClicks(box, typed);
            box->interpretText();
            QCOMPARE(box->money(), *Money::parse(typed));
            clickButton(d, "ok");
            // If the dialog is still visible after "ok", the amount was refused, and a screenshot
            // is kept of that state.
            if (d->isVisible())
                saveShot(d, QStringLiteral("amount_refused_") + QString(dialog).replace(' ', '_'));
        };
        if (dialog == "operation") {
            auto window = journal();
            onNextDialog(type);
            window->commands()->run("add");
        } else if (dialog == "payment") {
            const qint64 client = SalonRows::client(db(), QStringLiteral("Орлова Мария"), 1);
            TfmOplataUslugiTovar payment(m_f->dm());
            onNextDialog(type);
            // pay returns true only for the rows that are stored.
            QCOMPARE(payment.pay(client, 0, Monday), stored >= 0);
        } else {
            auto window = m_f->open<TfmZurnalUchetKO>({1000, 480}, m_f->dm(), m_rights, *m_cashOrder, nullptr);
            onNextDialog([type](QWidget *d) {
                field<QCheckBox>(d, "print")->setChecked(false);
                type(d);
            });
            window->commands()->run("add");
        }
        if (stored >= 0) {
            QCOMPARE(count("select count(*) from SKASSA"), 1);
            QCOMPARE(count("select KassaSumma from SKASSA"), stored);
            // Any KO row must carry the absolute value of the cash row's amount. For the payment
            // no KO row exists, so this counts 0.
            QCOMPARE(count("select count(*) from KO where kosumma <> abs((select KassaSumma from SKASSA))"), 0);
        } else {
            QCOMPARE(count("select count(*) from SKASSA"), 0);
            QCOMPARE(count("select count(*) from KO"), 0);
            // A refusal shows exactly one message, and that message starts with the field's name.
            QCOMPARE(m_f->prompt().messages.size(), 1);
            QVERIFY2(m_f->prompt().messages.first().startsWith(QStringLiteral("«Сумма»: ")),
                     qPrintable(m_f->prompt().messages.first()));
        }
    }

    // The menu opens both journals, and the long-lived cash operation
    // dialog serves the journal's tab.
    void theMenuOpensBothJournals()
    {
        // A main window with the cash windows registered. The menu command opens the cash journal
        // on today's date.
        const auto main = m_f->mainWindow({Cash::registerWindows});
        main->show();
        main->run(MenuCommand::Kassa);
        auto *kassa = qobject_cast<TfmKassa *>(main->openWindow(MenuCommand::Kassa));
        QVERIFY(kassa);
        QCOMPARE(kassa->day(), QDate::currentDate());
        onNextDialog([](QWidget *dialog) {
            // The journal's add opens the long-lived operation dialog, recognised here by its
            // objectName.
            QCOMPARE(dialog->objectName(), QStringLiteral("fmOplataKassa"));
            clickButton(dialog, "cancel");
        });
        kassa->commands()->run("add");
        main->run(MenuCommand::ZurnalUchetKO);
        QVERIFY(qobject_cast<TfmZurnalUchetKO *>(main->openWindow(MenuCommand::ZurnalUchetKO)));
        // Opening both journals from the menu must show no message.
        QVERIFY(m_f->prompt().messages.isEmpty());
    }
};

QTEST_MAIN(TestCashWindows)
#include "tst_cash_windows.moc"
