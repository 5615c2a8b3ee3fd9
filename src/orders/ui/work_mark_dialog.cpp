/*
 * A dialog that marks the start or completion of an order. load() reads the order, fills the
 * masters on shift for the day, and puts the order's service and goods lines into two grids whose
 * first column is a tick. Each tick change runs recalculate(), which rewrites the price columns
 * and totals from the ticked lines only. mark() collects date, time, master and the kods of the
 * ticked lines; accept() asks for confirmation when the period meets another order; markWork()
 * chains the right check, load and save.
 */
#include "orders/ui/work_mark_dialog.h"

#include "core/data_module.h"
#include "core/datasets/line_values.h"
#include "core/date_time.h"
#include "core/rights.h"
#include "core/ui/date_box.h"
#include "core/ui/prompt.h"
#include "core/ui/require_right.h"
#include "core/ui/run_command.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Column 0 is the 28-pixel tick column and column 1 the stretching name; editing is off, but ticks
// still toggle through their checkable flag.
QTableWidget *linesGrid(const char *name, const QStringList &captions, QWidget *parent)
{
    auto *grid = new QTableWidget(0, int(captions.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(captions);
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid->setColumnWidth(0, 28);
    return grid;
}

// The tick item is checkable but not selectable, so clicking it toggles the tick and emits
// itemChanged.
QTableWidgetItem *tick(bool checked)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// setItem replaces any item already there, which is how recalculate() rewrites cells; number
// defaults to true, and names pass false to stay left-aligned.
void put(QTableWidget *grid, int row, int column, const QString &text, bool number = true)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, column, item);
}

// Expects an item in column 0 of the row; load() puts one in every row.
bool ticked(const QTableWidget *grid, int row)
{
    return grid->item(row, 0)->checkState() == Qt::Checked;
}

QString percentText(Percent percent)
{
    // Up to 10 significant digits with no trailing zeros, so 15 shows as "15" and 12.5 as "12.5".
    return QString::number(percent.toNumber(), 'g', 10);
}

} // namespace

TfmOtmetkaVipolZakaz::TfmOtmetkaVipolZakaz(TDM &dm, QWidget *parent)
    : EditDialog(QStringLiteral("Отметка начала работ по выполнению заказа"), parent)
    , m_dm(dm)
    , m_timeGroup(new QGroupBox(this))
    , m_time(new QTimeEdit(this))
    , m_date(new DateBox(this))
    , m_master(new QComboBox(this))
    , m_services(linesGrid("services", {{}, "Название", "Время", "Цена", "Скидка", "Стоимость", "Акция"}, this))
    , m_serviceTotals(new QLabel(this))
    , m_goods(linesGrid("goods", {{}, "Название", "Цена", "Кол-во", "Скидка", "Стоимость"}, this))
    , m_goodsTotals(new QLabel(this))
    , m_totalBox(new QLineEdit(this))
{
    setObjectName("fmOtmetkaVipolZakaz");
    m_time->setObjectName("time");
    m_time->setDisplayFormat("HH:mm");
    m_date->setObjectName("day");
    // The date comes from the journal's day through load() and cannot be edited.
    m_date->setEnabled(false);
    m_master->setObjectName("master");
    m_master->setMinimumWidth(220);
    m_serviceTotals->setObjectName("serviceTotals");
    m_goodsTotals->setObjectName("goodsTotals");
    for (QLabel *totals : {m_serviceTotals, m_goodsTotals})
        totals->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totalBox->setObjectName("total");
    m_totalBox->setReadOnly(true);
    m_services->setColumnWidth(6, 200);
    // Ticking a line reprices everything; recalculate() blocks these signals while it rewrites
    // cells, so it does not call itself.
    connect(m_services, &QTableWidget::itemChanged, this, [this] { recalculate(); });
    connect(m_goods, &QTableWidget::itemChanged, this, [this] { recalculate(); });

    auto *timeLayout = new QHBoxLayout(m_timeGroup);
    timeLayout->addWidget(m_time);
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Дата:"), m_date);
    top->addRow(QStringLiteral("Мастер:"), m_master);
    auto *head = new QHBoxLayout;
    head->addWidget(m_timeGroup);
    head->addLayout(top);
    head->addStretch();

    auto *servicesGroup = new QGroupBox(QStringLiteral("Список услуг"), this);
    auto *servicesLayout = new QVBoxLayout(servicesGroup);
    servicesLayout->addWidget(m_services);
    servicesLayout->addWidget(m_serviceTotals);
    auto *goodsGroup = new QGroupBox(QStringLiteral("Список товаров"), this);
    auto *goodsLayout = new QVBoxLayout(goodsGroup);
    goodsLayout->addWidget(m_goods);
    goodsLayout->addWidget(m_goodsTotals);
    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(QStringLiteral("Итого:"), this));
    totalRow->addWidget(m_totalBox);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addWidget(servicesGroup, 3);
    layout->addWidget(goodsGroup, 2);
    layout->addLayout(totalRow);
    resize(820, 560);
}

void TfmOtmetkaVipolZakaz::load(qint64 order, WorkMarks::Mode mode, const QDate &day, qint64 master)
{
    // Throws when the order is missing, before any field changes, so m_order is set only for an
    // order that exists.
    const WorkMarks::Order stored = WorkMarks::order(m_dm.db(), order);
    m_order = order;
    const bool start = mode == WorkMarks::Mode::Start;
    setWindowTitle(start ? QStringLiteral("Отметка начала работ по выполнению заказа")
                         : QStringLiteral("Отметка об исполнении работы"));
    m_timeGroup->setTitle(start ? QStringLiteral("Время начала:") : QStringLiteral("Время окончания:"));
    // Start shows the stored beginning, completion the stored end (beginning plus length).
    m_time->setTime(start ? stored.zakaztimebegin.time() : stored.end().time());
    m_date->setDate(day);
    fillMasters(day, master);

    m_serviceLines = OrderBook::serviceLines(m_dm.db(), order);
    m_goodsLines = OrderBook::goodsLines(m_dm.db(), order);
    // Signals are blocked while rows are filled, because recalculate() would otherwise run on rows
    // whose tick item is not set yet.
    const QSignalBlocker servicesQuiet(m_services), goodsQuiet(m_goods);
    m_services->setRowCount(int(m_serviceLines.size()));
    for (int r = 0; r < m_services->rowCount(); ++r) {
        m_services->setItem(r, 0, tick(m_serviceLines[r].ch));
        put(m_services, r, 1, m_serviceLines[r].zakazname, false);
        put(m_services, r, 2, DateTime::secondsText(m_serviceLines[r].zakaztime));
    }
    m_goods->setRowCount(int(m_goodsLines.size()));
    for (int r = 0; r < m_goods->rowCount(); ++r) {
        m_goods->setItem(r, 0, tick(m_goodsLines[r].ch));
        put(m_goods, r, 1, m_goodsLines[r].materialname, false);
    }
    // Called directly because the blocked signals did not trigger it.
    recalculate();
}

void TfmOtmetkaVipolZakaz::fillMasters(const QDate &day, qint64 master)
{
    m_master->clear();
    // If the shift cannot be opened, the error is shown and the master list stays empty.
    runCommand(this, [&] {
        const Dataset shift = m_dm.open(QStringLiteral("dbSmena"), {{"smenaday", day}});
        for (int r = 0; r < shift.rowCount(); ++r)
            m_master->addItem(shift.text(r, u"WORKNAME"), shift.integer(r, u"ID"));
    });
    // A master not on that day's shift is not found (-1), leaving no selection; mark() then gives
    // master 0.
    m_master->setCurrentIndex(m_master->findData(master));
}

// A line not ticked shows no price; a ticked one is valued as everywhere
// else an executed order is charged.
void TfmOtmetkaVipolZakaz::recalculate()
{
    // Every put() below replaces an item, which would emit itemChanged and re-enter this method
    // without the blockers.
    const QSignalBlocker servicesQuiet(m_services), goodsQuiet(m_goods);
    qint64 time = 0;
    Money price, sale, value;
    for (int r = 0; r < m_services->rowCount(); ++r) {
        const OrderServiceLine &line = m_serviceLines[r];
        const bool done = ticked(m_services, r);
        const Money lineValue = LineValue::service(line.price, line.skidka, line.zaction, line.candiscount);
        QString action;
        // A subscription line's text replaces any discount or promotion text, ticked or not.
        if (done && line.candiscount)
            action = QStringLiteral("Скидки и акции не распространяются");
        else if (done && !line.zaction.isZero())
            action = QStringLiteral("Акция %1%").arg(percentText(line.zaction));
        if (line.abonementnomer != 0)
            action = QStringLiteral("Абонемент № %1").arg(line.abonementnomer);
        put(m_services, r, 3, done ? line.price.toDisplayString() : QString());
        put(m_services, r, 4, done ? (line.price - lineValue).toDisplayString() : QString());
        put(m_services, r, 5, done ? lineValue.toDisplayString() : QString());
        put(m_services, r, 6, action, false);
        // Time adds up every line, ticked or not, while price, discount and value add up only
        // ticked ones.
        time += line.zakaztime;
        if (done) {
            price += line.price;
            sale += line.price - lineValue;
            value += lineValue;
        }
    }
    m_serviceTotals->setText(QStringLiteral("Время: %1    Цена: %2    Скидка: %3    Стоимость: %4")
                                 .arg(DateTime::secondsText(time), price.toDisplayString(), sale.toDisplayString(),
                                      value.toDisplayString()));
    // Services first; the goods value is added below.
    m_total = value;

    Money goodsPrice, goodsSale, goodsValue;
    for (int r = 0; r < m_goods->rowCount(); ++r) {
        const OrderGoodsLine &line = m_goodsLines[r];
        const bool used = ticked(m_goods, r);
        const Money lineValue = LineValue::goods(line.price, line.materialcount, line.skidka);
        // The discount shown is the full amount (price times count) minus the line value, while
        // the goods price total adds only the unit price.
        const Money full = line.price * line.materialcount;
        put(m_goods, r, 2, used ? line.price.toDisplayString() : QString());
        put(m_goods, r, 3, used ? QString::number(line.materialcount) : QString());
        put(m_goods, r, 4, used ? (full - lineValue).toDisplayString() : QString());
        put(m_goods, r, 5, used ? lineValue.toDisplayString() : QString());
        if (used) {
            goodsPrice += line.price;
            goodsSale += full - lineValue;
            goodsValue += lineValue;
        }
    }
    m_goodsTotals->setText(QStringLiteral("Цена: %1    Скидка: %2    Стоимость: %3")
                               .arg(goodsPrice.toDisplayString(), goodsSale.toDisplayString(), goodsValue.toDisplayString()));
    m_total += goodsValue;
    m_totalBox->setText(m_total.toPlainString());
}

WorkMarks::Mark TfmOtmetkaVipolZakaz::mark() const
{
    // With no master selected, currentData() is invalid and gives 0.
    WorkMarks::Mark mark{m_date->date(), m_time->time(), m_master->currentData().toLongLong(), {}, {}};
    for (int r = 0; r < m_services->rowCount(); ++r)
        if (ticked(m_services, r))
            mark.performedServices.append(m_serviceLines[r].kod);
    for (int r = 0; r < m_goods->rowCount(); ++r)
        if (ticked(m_goods, r))
            mark.usedGoods.append(m_goodsLines[r].kod);
    return mark;
}

void TfmOtmetkaVipolZakaz::accept()
{
    const WorkMarks::Mark chosen = mark();
    // Without a master there is no overlap to check; WorkMarks::mark() then refuses the save with
    // "Укажите мастера!".
    if (chosen.kod_swork > 0) {
        QString question;
        // If the check itself fails, the error is shown and the dialog stays open.
        if (!runCommand(this, [&] { question = WorkMarks::overlapQuestion(m_dm.db(), m_order, chosen); }))
            return;
        // An empty question means no other order is met; declining keeps the dialog open to change
        // the time.
        if (!question.isEmpty() && !Prompt::confirm(this, question))
            return;
    }
    EditDialog::accept();
}

bool markWork(QWidget *parent, TDM &dm, const MainRights &rights, qint64 order, WorkMarks::Mode mode, const QDate &day,
              qint64 columnMaster)
{
    // Order 0 stands for no order selected: nothing is shown and nothing is saved.
    if (order == 0)
        return false;
    const bool right = mode == WorkMarks::Mode::Start ? rights.ZurnalZakazovPravaOtmetkaStart
                                                      : rights.ZurnalZakazovPravaOtmetkaEnd;
    // Both the general journal right and the right for this mode are required.
    if (!requireRight(rights.ZurnalZakazovPrava && right, parent))
        return false;
    TfmOtmetkaVipolZakaz dialog(dm, parent);
    if (!runCommand(parent, [&] { dialog.load(order, mode, day, columnMaster); }))
        return false;
    // The mark is read from the dialog inside the save, so the save uses the user's final choices.
    return dialog.run([&] { WorkMarks::mark(dm.db(), order, mode, dialog.mark()); });
}
