#include "orders/ui/order_journal_window.h"

#include "clients/client_statement.h"
#include "core/data_module.h"
#include "core/rights.h"
#include "core/ui/change_watch.h"
#include "core/ui/date_box.h"
#include "core/ui/day_step_button.h"
#include "core/ui/prompt.h"
#include "core/ui/require_right.h"
#include "core/ui/run_command.h"
#include "orders/order_book.h"
#include "orders/order_form.h"
#include "orders/planner_day.h"
#include "orders/ui/order_editor.h"
#include "orders/ui/planner_view.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

QAction *menuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

} // namespace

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

    // The day changes through the calendar and the two buttons only: a
    // half-typed date would show an empty day in the middle of work.
    m_date->setObjectName("day");
    m_date->edit()->setReadOnly(true);
    m_date->setFixedWidth(130);
    m_date->setDate(QDate::currentDate());
    connect(m_date->edit(), &QLineEdit::textChanged, this, [this] { PlannerShow(); });
    QToolButton *back = dayStepButton(this, -1, [this] { setDay(day().addDays(-1)); });
    QToolButton *next = dayStepButton(this, 1, [this] { setDay(day().addDays(1)); });
    auto *dayGroup = new QGroupBox(QStringLiteral("Текущий день"), this);
    dayGroup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *dayRow = new QHBoxLayout(dayGroup);
    dayRow->addWidget(back);
    dayRow->addWidget(m_date);
    dayRow->addWidget(next);

    m_addMaster->setObjectName("addMaster");
    m_removeMaster->setObjectName("removeMaster");
    connect(m_addMaster, &QPushButton::clicked, this, [this] {
        if (requireRight(m_rights.ZurnalZakazovPrava && m_rights.ZurnalZakazovPravaAddMaster, this))
            m_later.addMaster(*this);
    });
    connect(m_removeMaster, &QPushButton::clicked, this, [this] {
        if (requireRight(m_rights.ZurnalZakazovPrava && m_rights.ZurnalZakazovPravaDeleteMaster, this))
            m_later.removeMaster(*this);
    });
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
    layout->addWidget(m_noMasters, 1);

    m_bookingMenu->setObjectName("bookingMenu");
    connect(menuItem(m_bookingMenu, "actPredZapis", QStringLiteral("Предварительная запись")), &QAction::triggered,
            this, [this] { book(OrderState::Booked); });
    connect(menuItem(m_bookingMenu, "actNewZakaz", QStringLiteral("Новый заказ")), &QAction::triggered, this,
            [this] { book(OrderState::InWork); });

    m_orderMenu->setObjectName("orderMenu");
    connect(menuItem(m_orderMenu, "actEditZakaz", QStringLiteral("Изменить заказ")), &QAction::triggered, this,
            &TfmZurnalZakazov::editOrder);
    connect(menuItem(m_orderMenu, "actDeleteZakaz", QStringLiteral("Удалить заказ")), &QAction::triggered, this,
            &TfmZurnalZakazov::deleteOrder);
    m_orderMenu->addSeparator();
    const auto marked = [this](int mode, bool MainRights::*right) {
        return [this, mode, right] {
            if (const qint64 kod = ItemSelectKod(); kod && m_later.mark
                && requireRight(m_rights.ZurnalZakazovPrava && m_rights.*right, this))
                m_later.mark(*this, kod, mode);
        };
    };
    connect(menuItem(m_orderMenu, "actCheckStart", QStringLiteral("Отметка о начале работы")), &QAction::triggered,
            this, marked(1, &MainRights::ZurnalZakazovPravaOtmetkaStart));
    connect(menuItem(m_orderMenu, "actCheckEnd", QStringLiteral("Отметка о выполнении")), &QAction::triggered, this,
            marked(2, &MainRights::ZurnalZakazovPravaOtmetkaEnd));
    connect(menuItem(m_orderMenu, "actPayZakaz", QStringLiteral("Оплата заказа")), &QAction::triggered, this, [this] {
        // Only an executed order that is owed for is paid, also by its key.
        const PlannerItem *item = m_planner->day().item(ItemSelectKod());
        if (item && item->state == BookState::ExecutedOwed && m_later.pay
            && requireRight(m_rights.ZurnalZakazovPrava && m_rights.ZurnalZakazovPravaOtmetkaOplata, this))
            m_later.pay(*this, item->kod);
    });
    m_orderMenu->addSeparator();
    connect(menuItem(m_orderMenu, "actPrintZakaz", QStringLiteral("Печать заказа")), &QAction::triggered, this,
            &TfmZurnalZakazov::printOrder);
    connect(menuItem(m_orderMenu, "actInfoClient", QStringLiteral("Сведения о клиенте")), &QAction::triggered, this,
            &TfmZurnalZakazov::clientInfo);
    // The everyday keys work anywhere in the journal, and the menus show them.
    for (const auto &[menu, name, key] :
         {std::tuple{m_bookingMenu, "actNewZakaz", QKeySequence(Qt::Key_Insert)},
          std::tuple{m_orderMenu, "actEditZakaz", QKeySequence(Qt::Key_F2)},
          std::tuple{m_orderMenu, "actDeleteZakaz", QKeySequence(Qt::Key_Delete)},
          std::tuple{m_orderMenu, "actPayZakaz", QKeySequence(Qt::Key_F9)},
          std::tuple{m_orderMenu, "actPrintZakaz", QKeySequence(QKeySequence::Print)}}) {
        QAction *action = menu->findChild<QAction *>(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
    }
    auto *refresh = new QAction(QStringLiteral("Обновить"), this);
    refresh->setShortcut(QKeySequence::Refresh);
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QAction::triggered, this, &TfmZurnalZakazov::PlannerShow);
    addAction(refresh);

    connect(m_planner, &PlannerView::cellsChosen, this, [this](const QPoint &at) { m_bookingMenu->popup(at); });
    connect(m_planner, &PlannerView::orderMenuRequested, this, &TfmZurnalZakazov::openOrderMenu);
    connect(m_planner, &PlannerView::orderActivated, this, &TfmZurnalZakazov::editOrder);
    connect(m_planner, &PlannerView::columnResized, this, &TfmZurnalZakazov::storeWidth);

    m_watch = new ChangeWatch(this, dm.db(),
                              {"ZPLAN", "ZSERVICE", "ZMATERIAL", "SSMENA", "SWORK", "SCLIENT", "SKASSA",
                               "ABONEMENTCLIENT", "ABONEMENTCLIENTSERVICE", "SPARAM"},
                              [this] { PlannerShow(); }, [this] { m_stale = true; });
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

void TfmZurnalZakazov::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        PlannerShow();
}

void TfmZurnalZakazov::PlannerShow()
{
    if (!day().isValid())
        return;
    runCommand(this, [this] {
        m_planner->setDay(Planner::load(m_dm.db(), day()));
        m_stale = false;
    });
    const bool masters = !m_planner->day().columns.isEmpty();
    m_planner->setVisible(masters);
    m_noMasters->setVisible(!masters);
    m_addMaster->setEnabled(bool(m_later.addMaster));
    m_removeMaster->setEnabled(masters && m_later.removeMaster);
}

void TfmZurnalZakazov::showChanged(qint64 kod)
{
    PlannerShow();
    m_planner->selectOrder(kod);
}

void TfmZurnalZakazov::book(OrderState zakaztype)
{
    const PlannerView::Cells cells = m_planner->chosenCells();
    if (cells.isEmpty() || !requireRight(m_rights.ZurnalZakazovPrava && m_rights.ZurnalZakazovPravaAdd, this))
        return;
    if (!runCommand(this, [&] {
            m_fmNewZakaz.prepareNew(zakaztype, day(), m_planner->chosenStart(), m_planner->chosenEnd(),
                                    m_planner->day().columns[cells.column].kod_swork);
        }))
        return;
    qint64 booked = 0;
    const bool saved = m_fmNewZakaz.run([&](const OrderDraft &draft, const ConfirmBusy &busy) {
        m_watch->heldOff([&] { booked = OrderBook::book(m_dm.db(), draft, busy).kod; });
    });
    if (saved)
        showChanged(booked);
}

void TfmZurnalZakazov::editOrder()
{
    const qint64 kod = ItemSelectKod();
    const PlannerItem *item = m_planner->day().item(kod);
    if (!item || !requireRight(m_rights.ZurnalZakazovPrava && m_rights.ZurnalZakazovPravaEdit, this))
        return;
    // An executed order opens with all it holds, but is not saved again.
    const bool zakazisp = item->state == BookState::ExecutedOwed || item->state == BookState::ExecutedSettled;
    if (!runCommand(this, [&] { m_fmNewZakaz.prepareEdit(kod, OrderBook::load(m_dm.db(), kod), zakazisp); }))
        return;
    const bool saved = m_fmNewZakaz.run([&](const OrderDraft &draft, const ConfirmBusy &busy) {
        m_watch->heldOff([&] { OrderBook::edit(m_dm.db(), kod, draft, busy); });
    });
    if (saved)
        showChanged(kod);
}

void TfmZurnalZakazov::deleteOrder()
{
    const qint64 kod = ItemSelectKod();
    if (!kod || !requireRight(m_rights.ZurnalZakazovPrava && m_rights.ZurnalZakazovPravaDelete, this)
        || !Prompt::confirm(this, QStringLiteral("Вы действительно хотите удалить заказ?")))
        return;
    if (runCommand(this, [&] { m_watch->heldOff([&] { OrderBook::remove(m_dm.db(), kod); }); }))
        showChanged(0);
}

void TfmZurnalZakazov::printOrder()
{
    const qint64 kod = ItemSelectKod();
    if (kod)
        runCommand(this, [&] { ::printOrder(m_dm.db(), kod); });
}

void TfmZurnalZakazov::clientInfo()
{
    if (const PlannerItem *item = m_planner->day().item(ItemSelectKod()))
        runCommand(this, [&] { XLSSvedClient(m_dm.db(), item->kod_sclient); });
}

void TfmZurnalZakazov::openOrderMenu(qint64 kod, const QPoint &at)
{
    const PlannerItem *item = m_planner->day().item(kod);
    if (!item)
        return;
    // What can be done next depends on how far the order has come.
    const BookState state = item->state;
    const bool start = state == BookState::Booked;
    const bool end = state == BookState::InWork || state == BookState::ExecutedOwed;
    const bool pay = state == BookState::ExecutedOwed;
    m_orderMenu->findChild<QAction *>("actCheckStart")->setEnabled(start && m_later.mark);
    m_orderMenu->findChild<QAction *>("actCheckEnd")->setEnabled(end && m_later.mark);
    m_orderMenu->findChild<QAction *>("actPayZakaz")->setEnabled(pay && m_later.pay);
    m_orderMenu->popup(at);
}

void TfmZurnalZakazov::storeWidth(int column, int width)
{
    const qint64 kod_swork = m_planner->day().columns[column].kod_swork;
    runCommand(this, [&] { m_watch->heldOff([&] { Planner::storeColumnWidth(m_dm.db(), day(), kod_swork, width); }); });
}
