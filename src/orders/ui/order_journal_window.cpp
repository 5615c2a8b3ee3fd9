/*
 * Shows one day's planner of masters on shift and their orders, and drives the order editor to
 * book, edit, delete, cancel series, mark and pay. Each action is a popup entry with an enabling
 * test and a rights test; the public slots such as book and editOrder run those same entries by
 * name. Every write runs inside m_watch->heldOff, and afterwards showChanged reloads the day and
 * selects the order touched. Writes made elsewhere arrive through the ChangeWatch over the listed
 * tables and through a three-second poll of the outside-write mark. While the window is hidden
 * they only set m_stale, and showEvent reloads.
 */
#include "orders/ui/order_journal_window.h"

#include "clients/client_statement.h"
#include "core/data_module.h"
#include "core/db/engine_sql.h"
#include "core/errors.h"
#include "core/rights.h"
#include "core/ui/change_watch.h"
#include "core/ui/date_box.h"
#include "core/ui/day_step_button.h"
#include "core/ui/popup_commands.h"
#include "core/ui/prompt.h"
#include "core/ui/require_right.h"
#include "core/ui/run_command.h"
#include "orders/order_book.h"
#include "orders/order_form.h"
#include "orders/order_series.h"
#include "orders/planner_day.h"
#include "orders/ui/order_editor.h"
#include "orders/ui/planner_view.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>


TfmZurnalZakazov::TfmZurnalZakazov(TDM &dm, const MainRights &rights, TfmNewZakaz &fmNewZakaz,
                                   ShiftAndPayment later, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_rights(rights)
    , m_fmNewZakaz(fmNewZakaz)
    , m_later(std::move(later))
    , m_date(new DateBox(this))
    , m_planner(new PlannerView(this))
    , m_noMasters(new QLabel(QStringLiteral("На этот день ни один мастер не поставлен на смену."), this))
    , m_addMaster(new QPushButton(QStringLiteral("Добавить мастера"), this))
    , m_removeMaster(new QPushButton(QStringLiteral("Удалить мастера"), this))
    , m_bookingMenu(new QMenu(this))
    , m_orderMenu(new QMenu(this))
{
    setObjectName("fmZurnalZakazov");
    setWindowTitle(QStringLiteral("Журнал заказов"));
    layOut();
    m_bookingMenu->setObjectName("bookingMenu");
    // The booking entries go in the menu that opens over chosen free cells, and the order entries
    // in the menu that opens over an order.
    addPopupCommands(this, m_bookingMenu, bookingCommands());
    m_orderMenu->setObjectName("orderMenu");
    addPopupCommands(this, m_orderMenu, orderCommands());
    // Refresh is in neither menu; it only reloads the day shown.
    addPopupCommands(this, nullptr,
                    {{.caption = QStringLiteral("Обновить"), .key = QKeySequence::Refresh, .run = [this] { PlannerShow(); }}});
    // Connected last, once the widgets and menus exist; this also reads the first outside-write
    // mark from the database.
    connectSignals();
}

void TfmZurnalZakazov::layOut()
{
    // The day changes through the calendar and the two buttons only: a
    // half-typed date would show an empty day in the middle of work.
    m_date->setObjectName("day");
    m_date->edit()->setReadOnly(true);
    m_date->setFixedWidth(130);
    m_date->setDate(QDate::currentDate());
    auto *dayGroup = new QGroupBox(QStringLiteral("Текущий день"), this);
    dayGroup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *dayRow = new QHBoxLayout(dayGroup);
    // The step buttons only change the date box; its textChanged signal, connected in
    // connectSignals, reloads the planner.
    dayRow->addWidget(dayStepButton(this, -1, [this] { setDay(day().addDays(-1)); }));
    dayRow->addWidget(m_date);
    dayRow->addWidget(dayStepButton(this, 1, [this] { setDay(day().addDays(1)); }));

    m_addMaster->setObjectName("addMaster");
    m_removeMaster->setObjectName("removeMaster");
    auto *bar = new QHBoxLayout;
    bar->addWidget(dayGroup);
    bar->addWidget(m_addMaster, 0, Qt::AlignBottom);
    bar->addWidget(m_removeMaster, 0, Qt::AlignBottom);
    bar->addStretch();

    m_noMasters->setObjectName("noMasters");
    m_noMasters->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_planner, 1);
    // Both take the same stretch because PlannerShow shows only one of them: the planner when
    // masters are on shift, the label otherwise.
    layout->addWidget(m_noMasters, 1);
}

// Builds a test that reads m_rights each time it is asked, not once. A command needs both the
// journal's general right and its own: with ZurnalZakazovPrava false, every command is refused,
// whatever its own flag.
std::function<bool()> TfmZurnalZakazov::right(bool MainRights::*command) const
{
    return [this, command] { return m_rights.ZurnalZakazovPrava && m_rights.*command; };
}

QList<PopupCommand> TfmZurnalZakazov::bookingCommands()
{
    const auto chosen = [this] { return !m_planner->chosenCells().isEmpty(); };
    // Both entries need chosen cells and the add right. They differ only in the state the order
    // starts with: Booked for a pre-booking, InWork for a new order, which also answers to Insert.
    return {
        {"actPredZapis", QStringLiteral("Предварительная запись"), {}, chosen, right(&MainRights::ZurnalZakazovPravaAdd),
         [this] { bookChosen(OrderState::Booked); }},
        {"actNewZakaz", QStringLiteral("Новый заказ"), QKeySequence(Qt::Key_Insert), chosen, right(&MainRights::ZurnalZakazovPravaAdd),
         [this] { bookChosen(OrderState::InWork); }},
    };
}

QList<PopupCommand> TfmZurnalZakazov::orderCommands()
{
    // selected only needs a key. shown also needs the order in the loaded day, because edit and
    // client info read its planner item.
    const auto selected = [this] { return ItemSelectKod() != 0; };
    const auto shown = [this] { return m_planner->day().item(ItemSelectKod()) != nullptr; };
    // Marking also needs the mark handler to be given; 1 is passed for the start mark and 2 for
    // the completion mark.
    const auto marking = [this] { return ItemSelectKod() != 0 && bool(m_later.mark); };
    // Only an executed order that is owed for is paid, also by its key.
    const auto owed = [this] {
        const PlannerItem *item = m_planner->day().item(ItemSelectKod());
        return item && item->state == BookState::ExecutedOwed && m_later.pay;
    };
    // The cancel-series entries apply only to an order whose series key is set.
    const auto inSeries = [this] {
        const PlannerItem *item = m_planner->day().item(ItemSelectKod());
        return item && item->series.key != 0;
    };
    return {
        {"actEditZakaz", QStringLiteral("Изменить заказ"), QKeySequence(Qt::Key_F2), shown, right(&MainRights::ZurnalZakazovPravaEdit),
         [this] { editSelected(); }},
        {"actDeleteZakaz", QStringLiteral("Удалить заказ"), QKeySequence(Qt::Key_Delete), selected,
         right(&MainRights::ZurnalZakazovPravaDelete), [this] { deleteSelected(); }},
        {"actCancelFollowing", QStringLiteral("Отменить эту и следующие"), {}, inSeries,
         right(&MainRights::ZurnalZakazovPravaDelete), [this] { cancelSeries(OrderSeries::Scope::ThisAndFollowing); }},
        {"actCancelSeries", QStringLiteral("Отменить всю серию"), {}, inSeries, right(&MainRights::ZurnalZakazovPravaDelete),
         [this] { cancelSeries(OrderSeries::Scope::Whole); }},
        {},
        {"actCheckStart", QStringLiteral("Отметка о начале работы"), {}, marking,
         right(&MainRights::ZurnalZakazovPravaOtmetkaStart), [this] { m_later.mark(*this, ItemSelectKod(), 1); }},
        {"actCheckEnd", QStringLiteral("Отметка о выполнении"), {}, marking,
         right(&MainRights::ZurnalZakazovPravaOtmetkaEnd), [this] { m_later.mark(*this, ItemSelectKod(), 2); }},
        {"actPayZakaz", QStringLiteral("Оплата заказа"), QKeySequence(Qt::Key_F9), owed,
         right(&MainRights::ZurnalZakazovPravaOtmetkaOplata), [this] { m_later.pay(*this, ItemSelectKod()); }},
        {},
        {"actPrintZakaz", QStringLiteral("Печать заказа"), QKeySequence(QKeySequence::Print), selected, {},
         [this] { runCommand(this, [this] { ::printOrder(m_dm.db(), ItemSelectKod()); }); }},
        {"actInfoClient", QStringLiteral("Сведения о клиенте"), {}, shown, {}, [this] {
             // Relies on the shown test: the item is read without a null check.
             const qint64 client = m_planner->day().item(ItemSelectKod())->kod_sclient;
             runCommand(this, [&] { XLSSvedClient(m_dm.db(), client); });
         }},
    };
}

void TfmZurnalZakazov::connectSignals()
{
    connect(m_date->edit(), &QLineEdit::textChanged, this, [this] { PlannerShow(); });
    // Wires one shift button. The right is checked at each click through requireRight, and only
    // then is the ShiftAndPayment handler called through its member pointer.
    const auto masters = [this](QPushButton *button, bool MainRights::*command,
                                std::function<void(TfmZurnalZakazov &)> ShiftAndPayment::*handler) {
        connect(button, &QPushButton::clicked, this, [this, command, handler] {
            if (requireRight(m_rights.ZurnalZakazovPrava && m_rights.*command, this))
                (m_later.*handler)(*this);
        });
    };
    masters(m_addMaster, &MainRights::ZurnalZakazovPravaAddMaster, &ShiftAndPayment::addMaster);
    masters(m_removeMaster, &MainRights::ZurnalZakazovPravaDeleteMaster, &ShiftAndPayment::removeMaster);
    // A choice of free cells opens the booking menu at the point given, and activating an order
    // runs the edit entry.
    connect(m_planner, &PlannerView::cellsChosen, this, [this](const QPoint &at) { m_bookingMenu->popup(at); });
    connect(m_planner, &PlannerView::orderMenuRequested, this, &TfmZurnalZakazov::openOrderMenu);
    connect(m_planner, &PlannerView::orderActivated, this, &TfmZurnalZakazov::editOrder);
    connect(m_planner, &PlannerView::columnResized, this, &TfmZurnalZakazov::storeWidth);
    // The first callback reloads the day. The second only marks it stale, so the next showEvent or
    // outside-write check reloads it.
    m_watch = new ChangeWatch(this, m_dm.db(),
                              {"ZPLAN", "ZSERVICE", "ZMATERIAL", "SSMENA", "SWORK", "SCLIENT", "SKASSA",
                               "ABONEMENTCLIENT", "ABONEMENTCLIENTSERVICE", "SPARAM"},
                              [this] { PlannerShow(); }, [this] { m_stale = true; });
    // Asked every few seconds: a file answers from its header, a server
    // from the change log's index, both well under a millisecond.
    m_outsideMark = Engine::outsideWriteMark(m_dm.db());
    auto *outside = new QTimer(this);
    connect(outside, &QTimer::timeout, this, &TfmZurnalZakazov::checkOutsideWrites);
    // Polled every 3000 ms.
    outside->start(3000);
}

// Reloads only when the mark has moved since the last check. When hidden, it only marks the day
// stale so that showEvent reloads it.
void TfmZurnalZakazov::checkOutsideWrites()
{
    qint64 mark = 0;
    try {
        mark = Engine::outsideWriteMark(m_dm.db());
    } catch (const DbError &) {
        // A server gone away: the next command the user gives says so.
        return;
    }
    if (mark == m_outsideMark)
        return;
    m_outsideMark = mark;
    if (isVisible())
        PlannerShow();
    else
        m_stale = true;
}

QDate TfmZurnalZakazov::day() const
{
    return m_date->date();
}

void TfmZurnalZakazov::setDay(const QDate &day)
{
    m_date->setDate(day);
}

qint64 TfmZurnalZakazov::ItemSelectKod() const
{
    return m_planner->selectedOrder();
}

// Applies any reload put off while the window was hidden.
void TfmZurnalZakazov::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        PlannerShow();
}

void TfmZurnalZakazov::PlannerShow()
{
    // An invalid or empty date loads nothing and leaves the planner as it was.
    if (!day().isValid())
        return;
    // If the load fails, runCommand reports it, m_stale stays true and the planner keeps the day
    // it had before; the visibility below is then worked out from that earlier day.
    runCommand(this, [this] {
        m_planner->setDay(Planner::load(m_dm.db(), day()));
        m_stale = false;
    });
    // Example: a day with no columns hides the planner, shows the no-masters label and disables
    // removing a master. Adding a master depends only on its handler being given.
    const bool masters = !m_planner->day().columns.isEmpty();
    m_planner->setVisible(masters);
    m_noMasters->setVisible(!masters);
    m_addMaster->setEnabled(bool(m_later.addMaster));
    m_removeMaster->setEnabled(masters && m_later.removeMaster);
}

// Reloads first so that the order just written is in the day before it is selected; deleteSelected
// passes 0.
void TfmZurnalZakazov::showChanged(qint64 kod)
{
    PlannerShow();
    m_planner->selectOrder(kod);
}

// Outside callers go through the same menu entries as the mouse, by their object names.
void TfmZurnalZakazov::book(OrderState zakaztype)
{
    runPopupCommand(m_bookingMenu, zakaztype == OrderState::Booked ? "actPredZapis" : "actNewZakaz");
}

void TfmZurnalZakazov::editOrder()
{
    runPopupCommand(m_orderMenu, "actEditZakaz");
}

void TfmZurnalZakazov::deleteOrder()
{
    runPopupCommand(m_orderMenu, "actDeleteZakaz");
}

void TfmZurnalZakazov::printOrder()
{
    runPopupCommand(m_orderMenu, "actPrintZakaz");
}

void TfmZurnalZakazov::clientInfo()
{
    runPopupCommand(m_orderMenu, "actInfoClient");
}

void TfmZurnalZakazov::bookChosen(OrderState zakaztype)
{
    // The chosen column gives the master's kod_swork; the chosen start and end give the times.
    const PlannerView::Cells cells = m_planner->chosenCells();
    if (!runCommand(this, [&] {
            m_fmNewZakaz.prepareNew(zakaztype, day(), m_planner->chosenStart(), m_planner->chosenEnd(),
                                    m_planner->day().columns[cells.column].kod_swork);
        }))
        return;
    qint64 booked = 0;
    std::optional<OrderSeries::Booked> series;
    // The editor calls one of these on OK. If the save throws, the editor shows the reason and
    // stays open, and run returns only after a save went through or on cancel.
    const bool saved = m_fmNewZakaz.run(
        [&](const OrderDraft &draft, const ConfirmBusy &busy) {
            m_watch->heldOff([&] { booked = OrderBook::book(m_dm.db(), draft, busy).kod; });
        },
        [&](const OrderDraft &draft, const SeriesRepeat &repeat, OrderSeries::Clashes clashes) {
            m_watch->heldOff([&] { series = OrderSeries::book(m_dm.db(), draft, repeat, clashes); });
            // After a series is booked, the first order of the series is the one selected.
            booked = series->orders.first().kod;
        });
    if (!saved)
        return;
    showChanged(booked);
    // series is set only when the repeating save was used; the message then sums up what was
    // booked.
    if (series)
        Prompt::info(this, OrderSeries::bookedText(*series));
}

void TfmZurnalZakazov::editSelected()
{
    const qint64 kod = ItemSelectKod();
    // The edit entry is enabled only while the order is in the loaded day, which is why item is
    // used unchecked.
    const PlannerItem *item = m_planner->day().item(kod);
    // An executed order opens with all it holds, but is not saved again.
    const bool zakazisp = item->state == BookState::ExecutedOwed || item->state == BookState::ExecutedSettled;
    // The order is read again from the database, not taken from the planner item.
    if (!runCommand(this, [&] { m_fmNewZakaz.prepareEdit(kod, OrderBook::load(m_dm.db(), kod), zakazisp); }))
        return;
    const bool saved = m_fmNewZakaz.run([&](const OrderDraft &draft, const ConfirmBusy &busy) {
        m_watch->heldOff([&] { OrderBook::edit(m_dm.db(), kod, draft, busy); });
    });
    if (saved)
        showChanged(kod);
}

void TfmZurnalZakazov::deleteSelected()
{
    const qint64 kod = ItemSelectKod();
    // The user must confirm before anything is written; after the delete the day is reloaded with
    // no order selected.
    if (!Prompt::confirm(this, QStringLiteral("Вы действительно хотите удалить заказ?")))
        return;
    if (runCommand(this, [&] { m_watch->heldOff([&] { OrderBook::remove(m_dm.db(), kod); }); }))
        showChanged(0);
}

void TfmZurnalZakazov::cancelSeries(OrderSeries::Scope scope)
{
    const qint64 kod = ItemSelectKod();
    const QString question = scope == OrderSeries::Scope::Whole
                                 ? QStringLiteral("Отменить все заказы этой серии?")
                                 : QStringLiteral("Отменить этот и следующие заказы серии?");
    // The question always ends by saying that started and executed orders are kept.
    if (!Prompt::confirm(this, question + QStringLiteral(" Начатые и выполненные заказы останутся.")))
        return;
    OrderSeries::Cancelled cancelled;
    if (!runCommand(this, [&] { m_watch->heldOff([&] { cancelled = OrderSeries::cancel(m_dm.db(), kod, scope); }); }))
        return;
    // The same key is selected again, since the order it names may have been kept as started or
    // executed.
    showChanged(kod);
    Prompt::info(this, OrderSeries::cancelledText(cancelled));
}

// Enables the state-dependent entries just before the menu opens. An order missing from the loaded
// day opens no menu.
void TfmZurnalZakazov::openOrderMenu(qint64 kod, const QPoint &at)
{
    const PlannerItem *item = m_planner->day().item(kod);
    if (!item)
        return;
    // What can be done next depends on how far the order has come.
    const BookState state = item->state;
    // Example: an InWork order gets the completion mark but neither the start mark nor payment. An
    // ExecutedOwed order gets completion and payment, each only if its handler is given.
    const bool start = state == BookState::Booked;
    const bool end = state == BookState::InWork || state == BookState::ExecutedOwed;
    const bool pay = state == BookState::ExecutedOwed;
    m_orderMenu->findChild<QAction *>("actCheckStart")->setEnabled(start && m_later.mark);
    m_orderMenu->findChild<QAction *>("actCheckEnd")->setEnabled(end && m_later.mark);
    m_orderMenu->findChild<QAction *>("actPayZakaz")->setEnabled(pay && m_later.pay);
    for (const char *name : {"actCancelFollowing", "actCancelSeries"})
        m_orderMenu->findChild<QAction *>(name)->setEnabled(item->series.key != 0);
    m_orderMenu->popup(at);
}

// The column index is turned into the master's kod_swork, so the width is stored for that master
// on the day shown.
void TfmZurnalZakazov::storeWidth(int column, int width)
{
    const qint64 kod_swork = m_planner->day().columns[column].kod_swork;
    runCommand(this, [&] { m_watch->heldOff([&] { Planner::storeColumnWidth(m_dm.db(), day(), kod_swork, width); }); });
}
