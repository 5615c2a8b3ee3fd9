/*
 * Tests the order journal window and its planner grid as an administrator drives them: opening
 * from the main menu, booking by dragging over cells, the editor that booking opens, confirmations
 * for busy masters and deletions, keys, which menu entries each order state enables, printing,
 * missing rights, following changes made on other connections, column widths, block text and
 * hints, and the current-time line. Each slot gets a fresh WindowFixture from init, with two
 * masters on shift and one client with a 5 % card. Modal dialogs are scripted with onNextDialog,
 * which must be registered before the action that opens them. Messages and answers of questions go
 * through the fixture's prompt.
 */
#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/rights.h"
#include "core/ui/main_window.h"
#include "orders/order_book.h"
#include "orders/planner_day.h"
#include "orders/ui/order_editor.h"
#include "orders/ui/order_journal_window.h"
#include "orders/ui/order_lines_model.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/planner_view.h"
#include "staff/ui/staff_windows.h"
#include "staff/ui/work_schedule_window.h"
#include "support/modal_step.h"
#include "support/salon_rows.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolTip>
#include <QTimeEdit>

#include <memory>

namespace {

// The one day every test books and shows, so stored orders, shifts and the planner page always
// share a date whatever the clock says.
const QDate Day(2026, 3, 2);

// Builds rights with each of the nine journal flags in the list set; any other field of MainRights
// keeps its default. Refusal tests then clear single flags on m_rights.
MainRights everyRight()
{
    MainRights r;
    // Pointers to the members let one loop set all the flags, so a flag is granted by adding it to
    // this list.
    for (bool *flag : {&r.ZurnalZakazovPrava, &r.ZurnalZakazovPravaAdd, &r.ZurnalZakazovPravaEdit,
                       &r.ZurnalZakazovPravaDelete, &r.ZurnalZakazovPravaOtmetkaStart, &r.ZurnalZakazovPravaOtmetkaEnd,
                       &r.ZurnalZakazovPravaOtmetkaOplata, &r.ZurnalZakazovPravaAddMaster,
                       &r.ZurnalZakazovPravaDeleteMaster})
        *flag = true;
    return r;
}

// One service line used by every stored order: an hour, 1000 roubles, 10 % promotion. With the
// client's 5 % card the two percentages add up in the editor, so 1000 shows as 850.
OrderServiceLine haircut()
{
    OrderServiceLine l;
    l.zakazname = "Стрижка";
    // Seconds, so the line fills exactly the hour from 10:00 to 11:00 that most stored orders
    // span.
    l.zakaztime = 3600;
    l.price = SalonRows::rub("1000");
    l.zaction = Percent::fromWhole(10);
    return l;
}

// Types into a field key by key, as the user does (the searches run on each key).
void type(QLineEdit *edit, const QString &text)
{
    // Key_unknown with the character as event text lets the edit insert letters, Cyrillic ones
    // included, that have no key code of their own.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Finds a menu action by object name. Q_ASSERT stops a debug run at a wrong name; in a release
// build it compiles away and a null pointer comes back.
QAction *action(QMenu *menu, const char *name)
{
    QAction *found = menu->findChild<QAction *>(name);
    Q_ASSERT(found);
    return found;
}

} // namespace

// A test slot's sequence is init, the slot, cleanup. Every slot sees a new database, so no slot
// depends on another's orders.
class TestOrderJournalWindow : public QObject
{
    Q_OBJECT

private:
    // Owns the database, the data module and the recorded prompts; everything else here refers to
    // it, so it is destroyed last.
    std::unique_ptr<WindowFixture> m_f;
    // The editor the journal books and edits with. It is passed by reference, so it must outlive
    // m_journal.
    std::unique_ptr<TfmNewZakaz> m_fmNewZakaz;
    std::unique_ptr<TfmZurnalZakazov> m_journal;
    // Read when the journal opens, so a test that removes a right must change this before
    // openJournal.
    MainRights m_rights = everyRight();
    // Keys of the two masters on shift and of the one client created in init.
    qint64 m_anna = 0, m_bella = 0, m_client = 0;

    Database &db() { return m_f->db(); }
    // The planner draws cells and order blocks in its viewport, so mouse events and rectangles
    // from cellRect and orderRect use viewport coordinates.
    PlannerView *planner() { return m_journal->planner(); }
    QWidget *grid() { return planner()->viewport(); }

    // Work marks and payment come from other windows; here they only say they were asked.
    QStringList m_asked;

    // Opens the journal without the real mark and payment windows: each request is only written
    // into m_asked as "mark <kod> <mode>" or "pay <kod>". Tests that need real payment open the
    // journal from the main window instead.
    void openJournal()
    {
        TfmZurnalZakazov::ShiftAndPayment later;
        later.mark = [this](TfmZurnalZakazov &, qint64 kod, int mode) { m_asked << QStringLiteral("mark %1 %2").arg(kod).arg(mode); };
        later.pay = [this](TfmZurnalZakazov &, qint64 kod) { m_asked << QStringLiteral("pay %1").arg(kod); };
        // 1100×700 leaves room for both masters' columns.
        m_journal = m_f->open<TfmZurnalZakazov>({1100, 700}, m_f->dm(), m_rights, *m_fmNewZakaz, later);
        // The journal opens on the current date, so it must be turned to Day before it can show
        // orders stored there.
        m_journal->setDay(Day);
    }

    // Books an order for the client with the first master on Day, with one haircut line, straight
    // through OrderBook rather than the editor, and returns its key. zakaztype defaults to 1.
    qint64 stored(const QTime &start, const QTime &end, int zakaztype = 1)
    {
        OrderDraft d;
        d.kod_sclient = m_client;
        d.clientName = "Петрова Ольга";
        d.kod_swork = m_anna;
        d.date = Day;
        d.start = start;
        d.end = end;
        d.zakaztype = OrderState(zakaztype);
        d.services = {haircut()};
        // The callback given to book answers true each time it is called, so no question stops the
        // booking.
        return OrderBook::book(db(), d, [] { return true; }).kod;
    }

    // Drags over the free cells of a master's column, rows first..last, and lets go.
    void chooseCells(qint64 master, int first, int last)
    {
        // Releasing over the last cell ends the selection; the booking menu then pops up, and
        // book() checks for it.
        const int column = planner()->day().columnOf(master);
        QTest::mousePress(grid(), Qt::LeftButton, {}, planner()->cellRect(column, first).center());
        QTest::mouseMove(grid(), planner()->cellRect(column, last).center());
        QTest::mouseRelease(grid(), Qt::LeftButton, {}, planner()->cellRect(column, last).center());
    }

    // A click and then the double click, as the system delivers them (the
    // test library's own double click is not always taken for one offscreen).
    void doubleClick(qint64 kod)
    {
        // The single click selects the order first, as a user's first press does; the synthetic
        // MouseButtonDblClick then carries both the local and the global position.
        const QPoint at = planner()->orderRect(kod).center();
        QTest::mouseClick(grid(), Qt::LeftButton, {}, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, grid()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid(), &twice);
    }

    // Hides the popped-up booking menu, registers the dialog step, then triggers the command. The
    // editor runs modally, so trigger returns only after the step has closed it. A failing QVERIFY
    // here returns from this helper only; the test goes on with the failure recorded.
    void book(const char *command, const std::function<void(QWidget *)> &step)
    {
        QVERIFY(m_journal->bookingMenu()->isVisible());
        m_journal->bookingMenu()->hide();
        onNextDialog(step);
        action(m_journal->bookingMenu(), command)->trigger();
    }

    // Null unless exactly one order shows, so tests check for it. The pointer points into the
    // planner's list and holds only until the day is read again.
    const PlannerItem *onlyItem()
    {
        const QList<PlannerItem> &items = planner()->day().items;
        return items.size() == 1 ? &items.first() : nullptr;
    }

private Q_SLOTS:
    // Everything is rebuilt per slot: rights and recorded requests are reset because single slots
    // change them.
    void init()
    {
        m_f = std::make_unique<WindowFixture>();
        // The day runs from 32400 s (9:00) to 72000 s (20:00) in 900 s (15-minute) rows, so row n
        // starts at 9:00 plus 15·n minutes: row 4 is 10:00, row 8 is 11:00, row 12 is 12:00, row
        // 36 is 18:00.
        SqlQuery::run(db(), "update SPARAM set TIMESTART = 32400, TIMEEND = 72000, TIMEIND = 900");
        m_anna = SalonRows::employee(db(), "Анна");
        m_bella = SalonRows::employee(db(), "Белла");
        m_client = SalonRows::client(db(), "Петрова Ольга", 7);
        // The 5 % card and the phone are what the editor must show once the client is found by
        // name.
        SqlQuery::run(db(), "update SCLIENT set CLIENTKARTAPR = 5, CLIENTTEL = '+7 900 1' where kod = :c",
                      {{"c", m_client}});
        // Each master on shift gets a planner column; a day with nobody on shift hides the
        // planner.
        SalonRows::shift(db(), m_anna, Day);
        SalonRows::shift(db(), m_bella, Day);
        m_fmNewZakaz = std::make_unique<TfmNewZakaz>(m_f->dm(), nullptr, nullptr, nullptr);
        m_asked.clear();
        m_rights = everyRight();
    }

    // The journal refers to the editor and both use the fixture's database, so they are destroyed
    // in this order.
    void cleanup()
    {
        m_journal.reset();
        m_fmNewZakaz.reset();
        m_f.reset();
    }

    // Runs the menu command through a main window that only has the order windows registered, then
    // fetches the window that command opened.
    void opensOnTodayFromTheMenu()
    {
        Rights rights;
        rights.fmMain = everyRight();
        const auto main = m_f->mainWindow({Orders::registerWindows}, rights);
        main->run(MenuCommand::ZurnalZakazov);
        auto *journal = qobject_cast<TfmZurnalZakazov *>(main->openWindow(MenuCommand::ZurnalZakazov));
        QVERIFY(journal);
        QCOMPARE(journal->day(), QDate::currentDate());
        QCOMPARE(journal->windowTitle(), QStringLiteral("Журнал заказов"));
    }

    // From the menu the journal has its work marks and payment: a completed
    // order whose client owes is offered for payment and then shows settled.
    void aCompletedOrderIsOfferedForPaymentAndShowsSettled()
    {
        const qint64 kod = stored(QTime(10, 0), QTime(11, 0));
        SqlQuery::run(db(), "update ZPLAN set ZAKAZTYPE = 1 where kod = :k", {{"k", kod}});
        Rights rights;
        rights.fmMain = everyRight();
        // The main window's journal has the real work-mark and payment windows, unlike
        // openJournal's recorders.
        const auto main = m_f->mainWindow({Orders::registerWindows}, rights);
        main->run(MenuCommand::ZurnalZakazov);
        auto *journal = qobject_cast<TfmZurnalZakazov *>(main->openWindow(MenuCommand::ZurnalZakazov));
        QVERIFY(journal);
        journal->setDay(Day);
        // A left click on the block selects the order the menu commands act on.
        QTest::mouseClick(journal->planner()->viewport(), Qt::LeftButton, {},
                          journal->planner()->orderRect(kod).center());
        QCOMPARE(journal->ItemSelectKod(), kod);

        bool paymentShown = false;
        // The payment window opens only after the mark dialog's OK has saved the mark and the
        // payment question has been asked. Its step must therefore be registered inside the mark's
        // step, before that OK is clicked.
        onNextDialog([&paymentShown](QWidget *mark) {
            // The question comes after the mark is saved; Yes opens the payment.
            onNextDialog([&paymentShown](QWidget *payment) {
                paymentShown = true;
                clickButton(payment, "ok");
            });
            clickButton(mark, "ok");
        });
        action(journal->orderMenu(), "actCheckEnd")->trigger();
        QVERIFY(paymentShown);
        QVERIFY(m_f->prompt().messages.contains(QStringLiteral("Оплатить выполненный заказ?")));
        // Exactly one cash row for the order shows that the payment was saved once.
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SKASSA where kod_zplan = :k", {{"k", kod}}).toInt(), 1);
        // Read from the planner's own items: the block is redrawn as settled without the test
        // asking for a reload.
        QCOMPARE(journal->planner()->day().items.first().state, BookState::ExecutedSettled);
    }

    void chosenCellsBookAnOrderForTheirMasterAndTime()
    {
        openJournal();
        saveShot(m_journal.get(), "journal-empty-day");
        // 10:00 to 11:00 in 15-minute rows from 9:00: rows 4 to 7.
        chooseCells(m_bella, 4, 7);
        // The pre-booking command opens the same editor under its own title, with OK labelled for
        // a booking. The draft carries the master and the times of the chosen cells.
        book("actPredZapis", [this](QWidget *dialog) {
            auto *editor = qobject_cast<TfmNewZakaz *>(dialog);
            QCOMPARE(editor->windowTitle(), QStringLiteral("Предварительная запись"));
            QCOMPARE(editor->findChild<QPushButton *>("ok")->text(), QStringLiteral("Запись"));
            QCOMPARE(editor->draft().kod_swork, m_bella);
            QCOMPARE(editor->draft().start, QTime(10, 0));
            QCOMPARE(editor->draft().end, QTime(11, 0));
            // A client new to the salon, typed by name.
            type(editor->clientName(), "Сидорова Анна");
            // 0 means no client was found: the order is saved for a client new to the salon.
            QCOMPARE(editor->kodcl(), 0);
            editor->services()->append(haircut());
            saveShot(editor, "order-editor-new");
            clickButton(editor, "ok");
        });
        const PlannerItem *item = onlyItem();
        QVERIFY(item);
        QCOMPARE(item->kod_swork, m_bella);
        QCOMPARE(item->caption, QStringLiteral("Сидорова Анна"));
        QCOMPARE(item->state, BookState::Booked);
        QCOMPARE(item->start, QTime(10, 0));
        QCOMPARE(item->end, QTime(11, 0));
        // The block stands in the chosen cells and is the order selected.
        const int column = planner()->day().columnOf(m_bella);
        // The block's top and bottom meet the top of row 4 and the bottom of row 7, i.e. 10:00 and
        // 11:00.
        QCOMPARE(planner()->orderRect(item->kod).top(), planner()->cellRect(column, 4).top());
        QCOMPARE(planner()->orderRect(item->kod).bottom(), planner()->cellRect(column, 7).bottom());
        QCOMPARE(m_journal->ItemSelectKod(), item->kod);
        // Booking a new client on free cells must raise no question or warning.
        QVERIFY(m_f->prompt().messages.isEmpty());
    }

    void theEditorFindsTheClientAndKeepsToTheStock()
    {
        const qint64 subscription = SalonRows::subscription(db(), m_client, 5, 0, {SalonRows::rub("700")});
        // Dates that enclose Day, so the subscription is valid on the booking day.
        SqlQuery::run(db(), "update ABONEMENTCLIENT set abonementdatestart = '2026-03-01', abonementdateend = '2026-03-31'");
        const qint64 good = SqlQuery(db(), "insert into SMATERIAL (KOD_TOP, TTOP, MATERIALNAME) values (-1, 0, 'Шампунь')").insert();
        // The test's comments read this delivery as two pieces sold at 200 each.
        const qint64 delivery = SalonRows::receipt(db(), good, 2, 1, SalonRows::rub("120"), SalonRows::rub("200"));
        openJournal();
        // One row, 10:00 to 10:15.
        chooseCells(m_anna, 4, 4);
        book("actNewZakaz", [&](QWidget *dialog) {
            auto *editor = qobject_cast<TfmNewZakaz *>(dialog);
            type(editor->clientName(), "Петр");
            QCOMPARE(editor->kodcl(), m_client);
            QCOMPARE(editor->findChild<QLineEdit *>("clientNumber")->text(), QStringLiteral("7"));
            QCOMPARE(editor->findChild<QLineEdit *>("clientPhone")->text(), QStringLiteral("+7 900 1"));
            // pr() holds the found client's card discount.
            QCOMPARE(editor->pr(), Percent::fromWhole(5));
            // The subscription's visit is offered once, not again with each letter typed after.
            type(editor->clientName(), "ова");
            // The prompt records every message shown, so a single entry proves that the further
            // keys did not ask again.
            QCOMPARE(m_f->prompt().messages, QStringList{QStringLiteral("Заполнить услуги из абонемента?")});
            QCOMPARE(editor->services()->rowCount(), 1);
            QCOMPARE(editor->services()->lines()[0].kod_abonement, subscription);
            QCOMPARE(editor->services()->remark(0), QStringLiteral("Абонемент №1"));
            // The visit comes from the subscription, so the line adds nothing to the order's
            // value.
            QCOMPARE(editor->services()->value(0), Money());

            // Two pieces in the delivery: a third is refused and the quantity stays.
            GoodsLinesModel *goods = editor->goods();
            // The delivery's remaining stock, here two, is passed with the line so the count can
            // be checked against it.
            goods->append({OrderEditorData::goodsLine(db(), delivery), 0, OrderEditorData::stockLeft(db(), delivery)});
            const QModelIndex count = goods->index(0, GoodsLinesModel::CountColumn);
            // setData returns false on a refusal and keeps the old count: 3 exceeds the two
            // pieces, 0 is below one. Each refusal adds a message, so mid(1) skips the
            // subscription question.
            QVERIFY(goods->setData(count, 2));
            QVERIFY(!goods->setData(count, 3));
            QVERIFY(!goods->setData(count, 0));
            QCOMPARE(goods->lines()[0].goods.materialcount, 2);
            QCOMPARE(m_f->prompt().messages.mid(1),
                     QStringList({QStringLiteral("Превышено количества!"),
                                  QStringLiteral("Количество должно быть не меньше одной штуки!")}));
            // Two at 200 less the card's 5 %.
            QCOMPARE(goods->value(0), SalonRows::rub("380"));
            // The total shows with a decimal comma and two places.
            QCOMPARE(editor->findChild<QLineEdit *>("total")->text(), QStringLiteral("380,00"));

            // Another name found nobody: the client is new again, without a card.
            editor->clientName()->clear();
            type(editor->clientName(), "Новикова");
            QCOMPARE(editor->kodcl(), 0);
            QCOMPARE(editor->findChild<QLineEdit *>("clientNumber")->text(), QString());
            // Without a found client the card's 5 % no longer applies: 2 × 200 = 400.
            QCOMPARE(goods->value(0), SalonRows::rub("400"));
            clickButton(editor, "cancel");
        });
    }

    void cancellingTheEditorBooksNothing()
    {
        openJournal();
        // Row 2 is 9:30.
        chooseCells(m_anna, 2, 2);
        book("actNewZakaz", [](QWidget *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Новый заказ"));
            clickButton(dialog, "cancel");
        });
        QVERIFY(planner()->day().items.isEmpty());
        // Only the client made in init: a cancelled editor creates no client.
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from SCLIENT").toInt(), 1);
    }

    void aBusyMasterIsBookedOnlyWhenTheUserAgrees()
    {
        const qint64 first = stored(QTime(10, 0), QTime(11, 0));
        openJournal();
        // Row 8 is 11:00; moving the start to 10:30 makes the order overlap the stored 10:00–11:00
        // one.
        chooseCells(m_anna, 8, 9);   // 11:00 to 11:30, then moved to 10:30
        book("actNewZakaz", [this](QWidget *editor) {
            editor->findChild<QTimeEdit *>("startTime")->setTime(QTime(10, 30));
            type(qobject_cast<TfmNewZakaz *>(editor)->clientName(), "Петрова");
            qobject_cast<TfmNewZakaz *>(editor)->services()->append(haircut());
            // Answers are consumed in order by the next questions; "No" to the busy-master
            // question must leave the editor open and store nothing.
            m_f->prompt().answers = {false};
            clickButton(editor, "ok");
            QVERIFY(editor->isVisible());   // "No": nothing stored, the editor keeps what was entered
            QCOMPARE(planner()->day().items.size(), 1);
            m_f->prompt().answers = {true};
            clickButton(editor, "ok");
        });
        QVERIFY(m_f->prompt().messages.contains(QStringLiteral("Мастер в это время занят. Записать всё равно?")));
        QCOMPARE(planner()->day().items.size(), 2);
        // Both orders show in full, side by side.
        const QRect a = planner()->orderRect(first), b = planner()->orderRect(m_journal->ItemSelectKod());
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        QVERIFY(!a.intersects(b));
        saveShot(m_journal.get(), "journal-busy-master");
    }

    void doubleClickEditsTheOrder()
    {
        const qint64 kod = stored(QTime(10, 0), QTime(11, 0));
        openJournal();
        onNextDialog([this](QWidget *dialog) {
            auto *editor = qobject_cast<TfmNewZakaz *>(dialog);
            QCOMPARE(editor->windowTitle(), QStringLiteral("Редактирование заказа"));
            QCOMPARE(editor->clientName()->text(), QStringLiteral("Петрова Ольга"));
            QCOMPARE(editor->kodcl(), m_client);
            // The card's 5 % and the promotion's 10 % on 1000.
            QCOMPARE(editor->services()->value(0), SalonRows::rub("850"));
            QCOMPARE(editor->findChild<QLineEdit *>("clientPhone")->text(), QStringLiteral("+7 900 1"));
            editor->findChild<QLineEdit *>("note")->setText("Окрашивание после стрижки");
            editor->services()->append(haircut());
            // Moving the end to 12:00 must lengthen the block, and the stored order must get the
            // remark and the second line.
            editor->findChild<QTimeEdit *>("endTime")->setTime(QTime(12, 0));
            clickButton(editor, "ok");
        });
        doubleClick(kod);
        const PlannerItem *item = onlyItem();
        QVERIFY(item);
        QCOMPARE(item->end, QTime(12, 0));
        QCOMPARE(OrderBook::load(db(), kod).prim, QStringLiteral("Окрашивание после стрижки"));
        QCOMPARE(OrderBook::load(db(), kod).services.size(), 2);
    }

    void anExecutedOrderOpensButIsNotSaved()
    {
        const qint64 kod = stored(QTime(10, 0), QTime(11, 0));
        // State 2 is an executed order; the editor still opens for it.
        SqlQuery::run(db(), "update ZPLAN set ZAKAZTYPE = 2 where kod = :k", {{"k", kod}});
        openJournal();
        onNextDialog([this](QWidget *editor) {
            QCOMPARE(qobject_cast<TfmNewZakaz *>(editor)->services()->rowCount(), 1);
            editor->findChild<QLineEdit *>("note")->setText("исправлено");
            clickButton(editor, "ok");
            QVERIFY(editor->isVisible());
        });
        doubleClick(kod);
        // The refusal is the only message, and the editor stays open until the step returns.
        QCOMPARE(m_f->prompt().messages, QStringList{QStringLiteral("Невозможно сохранить! Этот заказ уже выполнен!")});
        QCOMPARE(OrderBook::load(db(), kod).prim, QString());
    }

    void everydayKeysWorkOnTheSelectedOrder()
    {
        const qint64 kod = stored(QTime(10, 0), QTime(11, 0));
        openJournal();
        // Keys reach the grid only while the journal is the active window, so the test waits for
        // that, and again after the editor has closed.
        m_journal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_journal.get()));
        QTest::mouseClick(grid(), Qt::LeftButton, {}, planner()->orderRect(kod).center());
        bool edited = false;
        onNextDialog([&edited](QWidget *editor) {
            edited = true;
            clickButton(editor, "cancel");
        });
        QTest::keyClick(grid(), Qt::Key_F2);
        QVERIFY(edited);
        m_journal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_journal.get()));
        QTest::keyClick(grid(), Qt::Key_F9);   // pre-booked: nothing to pay
        QVERIFY(m_asked.isEmpty());
        m_f->prompt().answers = {true};
        // One "yes" answer is queued for the deletion question.
        QTest::keyClick(grid(), Qt::Key_Delete);
        QVERIFY(planner()->day().items.isEmpty());
        // Alt+Right turns the journal one day forward.
        QTest::keyClick(grid(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(m_journal->day(), Day.addDays(1));
    }

    void deleteAsksFirst()
    {
        const qint64 kod = stored(QTime(10, 0), QTime(11, 0));
        openJournal();
        QTest::mouseClick(grid(), Qt::LeftButton, {}, planner()->orderRect(kod).center());
        m_f->prompt().answers = {false};
        // "No" keeps the order; the second trigger with "yes" removes it together with its service
        // lines.
        action(m_journal->orderMenu(), "actDeleteZakaz")->trigger();
        QCOMPARE(planner()->day().items.size(), 1);
        m_f->prompt().answers = {true};
        action(m_journal->orderMenu(), "actDeleteZakaz")->trigger();
        QVERIFY(planner()->day().items.isEmpty());
        QCOMPARE(m_f->prompt().messages.last(), QStringLiteral("Вы действительно хотите удалить заказ?"));
        QCOMPARE(SqlQuery::scalar(db(), "select count(*) from ZSERVICE").toInt(), 0);
    }

    // Per order state, which of start mark, completion mark and payment the menu enables: each
    // state offers only the step that can follow it.
    void theOrderMenuOffersWhatComesNext_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("end");
        QTest::addColumn<bool>("pay");
        QTest::newRow("pre-booked") << 0 << true << false << false;
        QTest::newRow("in work") << 1 << false << true << false;
        QTest::newRow("executed, owed") << 2 << false << true << true;
        QTest::newRow("executed, settled") << 3 << false << false << false;
    }

    void theOrderMenuOffersWhatComesNext()
    {
        QFETCH(int, state);
        QFETCH(bool, start);
        QFETCH(bool, end);
        QFETCH(bool, pay);
        // State 0 is stored as pre-booked and every other state as in work; executed states are
        // then written directly, since stored orders are saved in state 0 or 1 only.
        const qint64 kod = stored(QTime(10, 0), QTime(11, 0), state == 0 ? 0 : 1);
        if (state >= 2)
            SqlQuery::run(db(), "update ZPLAN set ZAKAZTYPE = 2 where kod = :k", {{"k", kod}});
        // A cash deposit larger than the order's lines turns an executed order from owed into
        // settled.
        if (state == 3)   // the client's lines are paid for
            SalonRows::cash(db(), m_client, SalonRows::rub("10000"));
        // Every service line is ticked as performed, so the executed order has lines to be paid
        // for.
        SqlQuery::run(db(), "update ZSERVICE set CH = 1");
        openJournal();
        // The planner's state must equal the row's number, so BookState values 0 to 3 follow the
        // rows' order.
        QCOMPARE(onlyItem()->state, BookState(state));
        // A right-button press over the block opens the order menu.
        QTest::mousePress(grid(), Qt::RightButton, {}, planner()->orderRect(kod).center());
        QMenu *menu = m_journal->orderMenu();
        QVERIFY(menu->isVisible());
        QCOMPARE(action(menu, "actCheckStart")->isEnabled(), start);
        QCOMPARE(action(menu, "actCheckEnd")->isEnabled(), end);
        QCOMPARE(action(menu, "actPayZakaz")->isEnabled(), pay);
        // These four commands do not depend on the state.
        for (const char *always : {"actEditZakaz", "actDeleteZakaz", "actPrintZakaz", "actInfoClient"})
            QVERIFY2(action(menu, always)->isEnabled(), always);
        menu->hide();
        // QAction::trigger does nothing on a disabled action, so the recorder sees "mark <kod> 2"
        // only where completion is enabled.
        action(menu, "actCheckEnd")->trigger();
        QCOMPARE(m_asked, end ? QStringList{QStringLiteral("mark %1 2").arg(kod)} : QStringList());
    }

    void printsTheOrderAndTheClientsStatement()
    {
        const qint64 kod = stored(QTime(10, 0), QTime(11, 0));
        openJournal();
        // With no order selected the command prints nothing.
        action(m_journal->orderMenu(), "actPrintZakaz")->trigger();   // nothing selected: nothing printed
        QVERIFY(m_f->printed().isEmpty());
        planner()->selectOrder(kod);
        action(m_journal->orderMenu(), "actPrintZakaz")->trigger();
        action(m_journal->orderMenu(), "actInfoClient")->trigger();
        // printed() filters the printed documents by a wildcard on their titles.
        QCOMPARE(m_f->printed("Заказ*").size(), 1);
        QCOMPARE(m_f->printed("Сведения о клиенте*").size(), 1);
    }

    void aMissingRightRefusesBeforeTheEditorOpens()
    {
        // stored() books through OrderBook and ignores rights, so removing the add right before it
        // still lets the test's order be saved.
        m_rights.ZurnalZakazovPravaAdd = false;
        const qint64 kod = stored(QTime(10, 0), QTime(11, 0));
        m_rights.ZurnalZakazovPravaDelete = false;
        openJournal();
        // Row 12 is 12:00, a free cell.
        chooseCells(m_anna, 12, 12);
        m_journal->bookingMenu()->hide();
        action(m_journal->bookingMenu(), "actNewZakaz")->trigger();
        planner()->selectOrder(kod);
        action(m_journal->orderMenu(), "actDeleteZakaz")->trigger();
        // Both commands refuse with the no-rights message before any dialog opens, and the order
        // stays.
        QCOMPARE(m_f->prompt().messages, QStringList({noRightsMessage(), noRightsMessage()}));
        QCOMPARE(planner()->day().items.size(), 1);
    }

    void followsChangesMadeElsewhereAndKeepsColumnWidths()
    {
        const qint64 kod = stored(QTime(10, 0), QTime(11, 0));
        openJournal();
        QCOMPARE(planner()->day().items.size(), 1);
        // Removed on the database directly; the planner must drop the block without the test
        // refreshing it.
        OrderBook::remove(db(), kod);   // the client card, another tab
        QVERIFY(planner()->day().items.isEmpty());

        // The first column's border dragged 150 pixels wider: kept for that day.
        QWidget *header = planner()->header();
        // The right edge of column 0 in header coordinates, where a drag resizes that column.
        const int border = planner()->plannerLayout().columnWidth(0);
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(border, 5));
        QTest::mouseMove(header, QPoint(border + 150, 5));
        QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(border + 150, 5));
        const PlannerColumn &first = planner()->day().columns[0];
        QCOMPARE(first.width, border + 150);
        // The width is stored for Day, so Planner::load reads it back.
        QCOMPARE(Planner::load(db(), Day).columns[0].width, border + 150);
        m_journal->setDay(Day.addDays(1));   // nobody on shift
        // Nobody is on shift the next day, so the planner is hidden.
        QVERIFY(!planner()->isVisible());
        m_journal->setDay(Day);
        QCOMPARE(planner()->plannerLayout().columnWidth(0), border + 150);
    }

    // Three masters on a wide screen fill it, with nothing to scroll; a
    // column dragged to a width keeps it for that day and the others share the rest.
    void theBooksColumnsFillTheWidth()
    {
        // A third master on shift gives three columns.
        SalonRows::shift(db(), SalonRows::employee(db(), "Вера"), Day);
        m_journal = shown(std::make_unique<TfmZurnalZakazov>(m_f->dm(), m_rights, *m_fmNewZakaz), 1600, 800);
        m_journal->setDay(Day);
        // QCOMPARE inside the lambda returns only from the lambda on failure; the check is that
        // the columns fill the viewport exactly and leave nothing to scroll.
        const auto filled = [this] {
            const PlannerLayout &layout = planner()->plannerLayout();
            QCOMPARE(layout.columnCount(), 3);
            QCOMPARE(layout.gridWidth(), planner()->viewport()->width());
            QCOMPARE(planner()->horizontalScrollBar()->maximum(), 0);
        };
        filled();
        // Three columns sharing a 1600-pixel window each get more than 400 pixels.
        QVERIFY(planner()->plannerLayout().columnWidth(0) > 400);

        QWidget *header = planner()->header();
        const int border = planner()->plannerLayout().columnWidth(0);
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(border, 5));
        QTest::mouseMove(header, QPoint(300, 5));
        QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(300, 5));
        QCOMPARE(planner()->plannerLayout().columnWidth(0), 300);
        filled();
        // Turning away and back reloads the day; the dragged width comes from storage.
        m_journal->setDay(Day.addDays(-1));
        m_journal->setDay(Day);
        QCOMPARE(planner()->plannerLayout().columnWidth(0), 300);
        filled();

        // A narrower window: the shared columns narrow with it, the dragged one stays.
        m_journal->resize(1100, 700);
        QCOMPARE(planner()->plannerLayout().columnWidth(0), 300);
        filled();
    }

    // Another workstation or the booking page writes on a connection of its
    // own: the open book shows the order within a few seconds, without a
    // restart, and marks the page's booking as such.
    void anOrderWrittenElsewhereAppearsAndAPageBookingIsMarked()
    {
        openJournal();
        QVERIFY(planner()->day().items.isEmpty());
        qint64 kod = 0;
        {
            // A second connection on the same database file stands for another workstation. The
            // block closes it before the journal is polled.
            Database page(db().filePath());
            OrderDraft d;
            d.kod_sclient = m_client;
            d.kod_swork = m_anna;
            d.date = Day;
            d.start = QTime(10, 0);
            d.end = QTime(11, 0);
            d.prim = QStringLiteral("Онлайн-запись");
            d.services = {haircut()};
            Transaction transaction(page);
            kod = OrderBook::book(page, d).kod;
            // A row in ONLINEBOOKING pointing at the order is what marks it as booked from the
            // page.
            SqlQuery::run(page, "insert into ONLINEBOOKING (kod_zplan, BookedAt, Phone, TokenHash)"
                                " values (:k, '2026-03-01 10:00:00', '9001112233', 'x')",
                          {{"k", kod}});
            transaction.commit();
        }
        // Polls for up to 10 s while processing events; the journal has to notice the committed
        // order itself.
        QTRY_VERIFY_WITH_TIMEOUT(planner()->day().item(kod) != nullptr, 10000);
        QVERIFY(planner()->day().item(kod)->online);
        // The hint's last line shows the page booking's remark.
        QVERIFY(planner()->hintAt(planner()->orderRect(kod).center()).endsWith(QStringLiteral("\nОнлайн-запись")));
        saveShot(m_journal.get(), "book-online-booking");
    }

    // A block shows the client, the time and the services at a glance; the
    // hint holds the whole text, a name with "<" in it shown as typed.
    void aBlockShowsTheClientTimeAndServicesAndItsHintTheWholeText()
    {
        // The "<" must show as typed in both the hint and the tooltip.
        SqlQuery::run(db(), "update SCLIENT set CLIENTFIO = 'Петрова <Оля>' where kod = :c", {{"c", m_client}});
        const qint64 kod = stored(QTime(10, 0), QTime(11, 0));
        // A second line added directly, so the hint lists the services in order.
        SqlQuery::run(db(), "insert into ZSERVICE (kod_zplan, zakazname) values (:k, 'Укладка')", {{"k", kod}});
        openJournal();
        const PlannerItem *item = onlyItem();
        QVERIFY(item);
        const QString number = QString::number(item->zakaznomer);
        const QString hint = planner()->hintAt(planner()->orderRect(kod).center());
        // The first line is the caption, then number and client, the times, the state (stored()
        // saves state 1, "В работе") and the service names joined by commas.
        QCOMPARE(hint, QStringLiteral("Петрова <Оля>\nНомер заказа:%1 - Клиент: Петрова <Оля>\n10:00 - 11:00\n"
                                      "Тип заказа: В работе\nУслуги: Стрижка, Укладка").arg(number));
        // Row 30 (16:30) is empty and has no hint.
        QCOMPARE(planner()->hintAt(planner()->cellRect(0, 30).center()), QString());

        QHelpEvent help(QEvent::ToolTip, planner()->orderRect(kod).center(),
                        grid()->mapToGlobal(planner()->orderRect(kod).center()));
        QApplication::sendEvent(grid(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // The tooltip is rich text, so "<" and ">" arrive escaped as entities.
        QVERIFY(QToolTip::text().contains(QStringLiteral("Петрова &lt;Оля&gt;")));
        QVERIFY(QToolTip::text().contains(QStringLiteral("Услуги: Стрижка, Укладка")));
        QToolTip::hideText();
        const qint64 booked = stored(QTime(12, 0), QTime(13, 0), 0);
        // A pre-booked and an executed order are added so the picture shows several states;
        // PlannerShow reads the day again.
        SqlQuery::run(db(), "update ZPLAN set ZAKAZTYPE = 2 where kod = :k", {{"k", stored(QTime(13, 0), QTime(14, 30))}});
        m_journal->PlannerShow();
        QCOMPARE(planner()->day().item(booked)->state, BookState::Booked);
        QApplication::processEvents();   // the layout, once the empty day's word is gone
        saveShot(m_journal.get(), "book-block-states");
        // Taken again because the earlier pointer points into the item list that the reload
        // rebuilds.
        item = planner()->day().item(kod);

        PlannerItem two = *item;
        two.caption = QStringLiteral("Петрова Ольга");
        two.services = {QStringLiteral("Стрижка женская"), QStringLiteral("Маникюр с покрытием гель-лак"),
                        QStringLiteral("Укладка")};
        const QFontMetrics metrics(planner()->font());
        // Two pixels wider than the shortened service name: the full name does not fit, the
        // shortened one does.
        const int wide = 1000, narrow = metrics.horizontalAdvance(QStringLiteral("Маникюр с пок. гель-лак")) + 2;
        const QString time = QStringLiteral("10:00–11:00");
        const struct {
            const char *what;
            int width, lines;
            QStringList expected;
        } cases[] = {
            {"room for all", wide, 6, {"Петрова Ольга", time, "Стрижка женская", "Маникюр с покрытием гель-лак", "Укладка"}},
            {"narrow: a name too long for it goes short", narrow, 6,
             {"Петрова Ольга", time, "Стрижка женская", "Маникюр с пок. гель-лак", "Укладка"}},
            {"what does not fit shares the last line", wide, 4,
             {"Петрова Ольга", time, "Стрижка женская", "Маникюр с покрытием гель-лак, Укладка"}},
            {"two lines: the time and the services", wide, 2,
             {"Петрова Ольга", time + "  Стрижка женская, Маникюр с покрытием гель-лак, Укладка"}},
            {"one line: the client", wide, 1, {"Петрова Ольга"}},
        };
        // blockLines gives the client first, then the time, then services one per line. Services
        // that do not fit share the last line, and with two lines the time and services share the
        // second.
        for (const auto &c : cases)
            QCOMPARE(PlannerView::blockLines(two, metrics, c.width, c.lines), c.expected);

        // Each state has a mark and a fill of its own, and black text reads on every fill.
        QSet<int> marks;
        QSet<QRgb> fills;
        for (const BookState state : {BookState::Booked, BookState::InWork, BookState::ExecutedOwed,
                                      BookState::ExecutedSettled}) {
            marks.insert(int(PlannerView::markOf(state)));
            fills.insert(PlannerView::fillOf(state).rgb());
            // Lightness above 150 keeps black text readable on every fill.
            QVERIFY(PlannerView::fillOf(state).lightness() > 150);
        }
        // Four distinct marks and four distinct fills for the four states.
        QCOMPARE(marks.size(), 4);
        QCOMPARE(fills.size(), 4);
    }

    // On today's page a line marks the current time and the page opens
    // scrolled to it; another day has no line.
    void todaysPageOpensAtTheCurrentTimeLine()
    {
        // 400 pixels high, so the day does not fit and the page has to scroll to reach the line.
        m_journal = shown(std::make_unique<TfmZurnalZakazov>(m_f->dm(), m_rights, *m_fmNewZakaz), 1100, 400);
        // A fixed clock makes the line's place exact.
        planner()->setClock([] { return QDateTime(Day, QTime(18, 10)); });
        m_journal->setDay(Day.addDays(1));
        // -1 means no line is drawn.
        QCOMPARE(planner()->nowLineY(), -1);
        m_journal->setDay(Day);
        const int y = planner()->nowLineY();
        QVERIFY(planner()->verticalScrollBar()->value() > 0);
        QVERIFY2(y > 0 && y < planner()->viewport()->height(), qPrintable(QString::number(y)));
        // 18:10 lies two-thirds of the way through the row of 18:00.
        const int row = 36;   // 9:00 + 36 quarters
        // 10 of the row's 15 minutes: with a row 24 pixels high the line lies 24 × 10 / 15 = 16
        // pixels below the top of row 36.
        QCOMPARE(y, planner()->cellRect(0, row).top() + planner()->plannerLayout().geometry().rowHeight * 10 / 15);
        // A change read again keeps the place the user looks at.
        planner()->verticalScrollBar()->setValue(0);
        // Reading the day again must not scroll back to the line.
        m_journal->PlannerShow();
        QCOMPARE(planner()->verticalScrollBar()->value(), 0);
    }

    // Pictures for review of the book on the busiest day of a demo salon
    // (TAVRENIX_DEMO_DB, a copy is used) and of that month's schedule, in
    // the main window at the two screen sizes the salon's computers have.
    void demoSalonShots()
    {
        const QString demo = qEnvironmentVariable("TAVRENIX_DEMO_DB");
        // Skipped unless both environment variables are set.
        if (demo.isEmpty() || qEnvironmentVariableIsEmpty("TAVRENIX_SHOTS"))
            QSKIP("TAVRENIX_DEMO_DB and TAVRENIX_SHOTS name a demo database and a folder for the pictures");
        QTemporaryDir dir;
        const QString copy = dir.filePath("demo.db");
        // The copy sits in a temporary folder, so the demo database itself is never written.
        QVERIFY(QFile::copy(demo, copy));
        Database base(copy);
        TDM dm(base);
        // The day with the most orders not after today; among equals, the latest.
        const QDate busy = SqlQuery::scalar(base, "select dt from ZPLAN where dt <= :today group by dt"
                                                  " order by count(*) desc, dt desc limit 1",
                                            {{"today", QDate::currentDate().toString(Qt::ISODate)}})
                               .toDate();
        QVERIFY(busy.isValid());
        Rights rights;
        rights.fmMain = everyRight();
        // Also grants the right to open the work schedule.
        rights.fmMain.GrafRabSotrPrava = true;
        // Each size gets its own main window, so the pictures do not depend on one another.
        for (const QSize size : {QSize(1366, 768), QSize(1024, 600)}) {
            const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            TfmMain main(dm, rights);
            Orders::registerWindows(main);
            Staff::registerWindows(main);
            main.resize(size);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            main.run(MenuCommand::ZurnalZakazov);
            auto *journal = qobject_cast<TfmZurnalZakazov *>(main.openWindow(MenuCommand::ZurnalZakazov));
            QVERIFY(journal);
            // The clock is set to 14:20 on the busy day so the current-time line appears on that
            // page.
            journal->planner()->setClock([busy] { return QDateTime(busy, QTime(14, 20)); });
            // Turning to the day before and then to the busy day makes the page open as a change
            // of day.
            journal->setDay(busy.addDays(-1));
            journal->setDay(busy);
            QTest::qWait(50);
            saveShot(&main, "book-busy-day-" + tag);
            main.run(MenuCommand::GrafRabSotr);
            auto *schedule = qobject_cast<TfmGrafRabSotr *>(main.openWindow(MenuCommand::GrafRabSotr));
            QVERIFY(schedule);
            // The schedule's today is set to the busy day, as its month is shown.
            schedule->setToday([busy] { return busy; });
            schedule->setMonth(busy.year(), busy.month());
            QTest::qWait(50);
            saveShot(&main, "work-schedule-demo-" + tag);
        }
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestOrderJournalWindow)
#include "tst_order_journal_window.moc"
