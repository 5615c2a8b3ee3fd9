/*
 * Builds the promotion editor: a name, a date range, an optional daily time window, a percent, and
 * a list of services with their prices before and after the discount. load turns a PromotionData,
 * whose times are in seconds since midnight, into the widgets and copies the service list into
 * m_services. The add and remove buttons change that list, and fillGrid redraws the table from it
 * after each change and after every change of the percent. promotion() reads everything back,
 * turning an unchecked time window, or an end of 00:00, into the whole-day end DayEnd.
 */
#include "catalogues/ui/promotion_dialog.h"

#include "catalogues/ui/service_directory_window.h"
#include "core/db/dataset.h"
#include "core/percent.h"
#include "core/ui/column_limit.h"
#include "core/ui/date_box.h"
#include "core/ui/prompt.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// DayEnd is the end of a day in seconds from midnight: times are kept as secsTo from 00:00, so a
// window ending at midnight is 86400, not 0.
constexpr qint64 DayEnd = 86400;

QTimeEdit *timeBox(const char *name, QWidget *parent)
{
    auto *box = new QTimeEdit(parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("HH:mm"));
    return box;
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

} // namespace

TfmAddEditAction::TfmAddEditAction(TfmSpravkaUslug &services, QWidget *parent)
    : EditDialog(QStringLiteral("Акция"), parent)
    , m_chooser(services)
    , m_name(new QLineEdit(this))
    , m_from(new DateBox(this))
    , m_to(new DateBox(this))
    , m_hours(new QCheckBox(QStringLiteral("только с"), this))
    , m_start(timeBox("start", this))
    , m_end(timeBox("end", this))
    , m_percent(new QDoubleSpinBox(this))
    , m_grid(new QTableWidget(0, 3, this))
{
    setObjectName("fmAddEditAction");
    m_name->setObjectName("name");
    m_name->setMinimumWidth(360);
    limitToColumn(m_name, QStringLiteral("SACTION"), QStringLiteral("ActionName"));
    m_from->setObjectName("from");
    m_to->setObjectName("to");
    m_hours->setObjectName("hours");
    // An end at 00:00 is the midnight that ends the day.
    m_end->setToolTip(QStringLiteral("00:00 — до конца дня"));
    // The time boxes follow the check box only through toggled, which fires only when the state
    // changes, so load also sets their enabled state itself.
    connect(m_hours, &QCheckBox::toggled, m_start, &QWidget::setEnabled);
    connect(m_hours, &QCheckBox::toggled, m_end, &QWidget::setEnabled);
    // Typed with decimals, kept as a whole number by the save.
    m_percent->setObjectName("percent");
    m_percent->setLocale(QLocale(QLocale::Russian));
    m_percent->setRange(0, 100);
    m_percent->setDecimals(2);
    m_percent->setSuffix(QStringLiteral(" %"));
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every change of the percent redraws the discounted prices in the third column.
    connect(m_percent, &QDoubleSpinBox::valueChanged, this, &TfmAddEditAction::fillGrid);

    m_grid->setObjectName("services");
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Название:"), QStringLiteral("Цена:"), QStringLiteral("Цена со скидкой")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_grid->setMinimumHeight(180);
    auto *addService = new QPushButton(QStringLiteral("Добавить"), this);
    addService->setObjectName("addService");
    connect(addService, &QPushButton::clicked, this, &TfmAddEditAction::addServices);
    auto *removeService = new QPushButton(QStringLiteral("Удалить"), this);
    removeService->setObjectName("removeService");
    connect(removeService, &QPushButton::clicked, this, &TfmAddEditAction::removeService);

    auto *hours = new QHBoxLayout;
    hours->addWidget(m_hours);
    hours->addWidget(m_start);
    hours->addWidget(new QLabel(QStringLiteral("до"), this));
    hours->addWidget(m_end);
    hours->addStretch();
    auto *serviceButtons = new QVBoxLayout;
    serviceButtons->addWidget(addService);
    serviceButtons->addWidget(removeService);
    serviceButtons->addStretch();
    auto *servicesRow = new QHBoxLayout;
    servicesRow->addWidget(m_grid, 1);
    servicesRow->addLayout(serviceButtons);

    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Название:"), m_name);
    fields->addRow(QStringLiteral("Дата начала:"), m_from);
    fields->addRow(QStringLiteral("Дата окончания:"), m_to);
    fields->addRow(QStringLiteral("Время:"), hours);
    fields->addRow(QStringLiteral("Скидка %:"), m_percent);
    fields->addRow(QStringLiteral("Услуги:"), servicesRow);
    resize(640, 480);
}

void TfmAddEditAction::load(const PromotionData &p, const QList<PromotionService> &services)
{
    m_name->setText(p.ActionName);
    m_from->setDate(p.ActionDataBegin);
    m_to->setDate(p.ActionDataEnd);
    // A whole day is a start at or before 0 together with an end at or past DayEnd. For example, 0
    // to 86400 leaves the box unchecked, while 36000 to 64800 checks it and shows 10:00 to 18:00.
    const bool wholeDay = p.ActionTimeBegin <= 0 && p.ActionTimeEnd >= DayEnd;
    m_hours->setChecked(!wholeDay);
    m_start->setEnabled(!wholeDay);
    m_end->setEnabled(!wholeDay);
    m_start->setTime(QTime(0, 0).addSecs(int(p.ActionTimeBegin)));
    // The end is taken modulo DayEnd because QTime cannot hold 24:00; 86400 shows as 00:00, and
    // promotion() turns that back into DayEnd.
    m_end->setTime(QTime(0, 0).addSecs(int(p.ActionTimeEnd % DayEnd)));
    // m_services is replaced before the percent is set, so the fillGrid that valueChanged fires
    // draws the new list. The explicit fillGrid covers a percent equal to the previous one, for
    // which no signal is emitted.
    m_services = services;
    m_percent->setValue(p.ActionPr);
    fillGrid();
    m_name->setFocus();
}

PromotionData TfmAddEditAction::promotion() const
{
    PromotionData p;
    p.ActionName = m_name->text();
    p.ActionDataBegin = m_from->date();
    p.ActionDataEnd = m_to->date();
    if (m_hours->isChecked()) {
        p.ActionTimeBegin = QTime(0, 0).secsTo(m_start->time());
        const qint64 end = QTime(0, 0).secsTo(m_end->time());
        // An end box at 00:00 is saved as the day's end, so 18:00 to 00:00 becomes 64800 to 86400.
        p.ActionTimeEnd = end == 0 ? DayEnd : end;
    } else {
        p.ActionTimeEnd = DayEnd;
    }
    p.ActionPr = m_percent->value();
    // Only the service codes go into the result; the names and prices stay in the dialog.
    for (const PromotionService &s : m_services)
        p.services.append(s.kod_sservice);
    return p;
}

void TfmAddEditAction::addServices()
{
    if (!m_chooser.choose())
        return;
    Dataset chosen = m_chooser.chosenServices();
    if (chosen.rowCount() == 0)
        chosen = m_chooser.selectedService();
    // Services are appended as the chooser returns them, with no check against those already
    // listed, so a service chosen twice is listed twice.
    for (int r = 0; r < chosen.rowCount(); ++r)
        m_services.append({chosen.integer(r, u"KOD"), chosen.text(r, u"SERVICENAME"), chosen.money(r, u"SERVICEPRICE")});
    fillGrid();
    // The last of the added services becomes the selected row; an empty choice leaves the
    // selection as it was.
    if (chosen.rowCount() > 0)
        m_grid->selectRow(int(m_services.size()) - 1);
}

void TfmAddEditAction::removeService()
{
    const int row = m_grid->currentRow();
    // The grid's row index is also the index into m_services, because fillGrid writes them in the
    // same order.
    if (row < 0 || row >= m_services.size() || !Prompt::confirmDelete(this))
        return;
    m_services.removeAt(row);
    fillGrid();
}

void TfmAddEditAction::fillGrid()
{
    // The price during the promotion with the percent as it will be stored, whole.
    const Percent percent = Percent::fromWhole(Percent::fromNumber(m_percent->value()).toWhole());
    // The selected row is remembered before the rows are rewritten and selected again if it still
    // exists. Removing row 2 of 5 thus selects the row that moved into 2, and removing the last
    // row selects nothing.
    const int current = m_grid->currentRow();
    m_grid->setRowCount(int(m_services.size()));
    constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < m_services.size(); ++r) {
        const PromotionService &s = m_services.at(r);
        m_grid->setItem(r, 0, cell(s.Name, Qt::AlignLeft | Qt::AlignVCenter));
        m_grid->setItem(r, 1, cell(s.price.toDisplayString(), Right));
        m_grid->setItem(r, 2, cell(s.price.lessPercent(percent).toDisplayString(), Right));
    }
    if (current >= 0 && current < m_services.size())
        m_grid->selectRow(current);
}
