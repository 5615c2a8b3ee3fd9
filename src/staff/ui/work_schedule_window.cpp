/*
 * Shows a month's schedule as a table of employees by days, built from WorkSchedule::month into
 * m_shown, and edits it through a context menu and double clicks. Every edit goes through run,
 * which calls a WorkSchedule function on the chosen cells and then rebuilds the whole table from
 * the database, so the table never holds unsaved state. A ChangeWatch on the employee and shift
 * tables either rebuilds at once or marks the tab stale, and showEvent rebuilds a stale tab.
 * DayCellDelegate shrinks long cell text and frames today's column, whose index each rebuild sets.
 */
#include "staff/ui/work_schedule_window.h"

#include "core/data_module.h"
#include "core/day_mark.h"
#include "core/directories/program_params.h"
#include "core/ui/change_watch.h"
#include "core/ui/run_command.h"
#include "core/ui/window_memory.h"
#include "staff/timesheet_document.h"
#include "staff/ui/month_choice.h"
#include "staff/ui/work_time_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The colours of the marks 1 to 11; a shift and any other mark stay white.
QColor markColour(int smenatype)
{
    // Indexed by mark code minus one; the number of entries sets the upper bound checked below.
    static const QRgb colours[] = {0xFF0000, 0xFFFF00, 0x008000, 0x0000FF, 0x800080, 0x808000,
                                   0x808080, 0x00FF00, 0xFF00FF, 0x00FFFF, 0xFFFBF0};
    // Codes below 1 or past the end of the table fall back to white, so an unknown mark still
    // draws.
    if (smenatype < 1 || smenatype > int(std::size(colours)))
        return Qt::white;
    return QColor(colours[smenatype - 1]);
}

// Text that stays readable on a dark mark colour.
QColor textColour(const QColor &background)
{
    // QColor lightness runs from 0 to 255; a background below 110 gets white text, anything else
    // gets black.
    return background.lightness() < 110 ? Qt::white : Qt::black;
}

const QColor DayOffShade(0xF3, 0xE4, 0xE4);
const QColor DayOffText(0xB7, 0x1C, 0x1C);
const QColor Today(0x26, 0xA0, 0xDA);

const char *const WeekDays[] = {"пн", "вт", "ср", "чт", "пт", "сб", "вс"};

// A day's cell: its text shrinks rather than being cut when a shift's
// minutes make it long, and today's column is framed.
class DayCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Column of today, set by PlanGrafRabShow; it is -1 when the month shown is not the current
    // one, so no column matches.
    int todayColumn = -1;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem fitted(option);
        const QString text = index.data().toString();
        // The style keeps a few pixels of margin either side of the text.
        const int room = option.rect.width() - 8;
        // Steps the font down by half a point while the text is wider than the room, stopping at 6
        // points. For example, at 9 points with 30 pixels of room, text 40 pixels wide is tried at
        // 8.5, then 8, and so on until it fits or reaches 6. Only the copy in fitted changes; the
        // view's font stays as it was.
        for (qreal size = fitted.font.pointSizeF(); size > 6 && QFontMetrics(fitted.font).horizontalAdvance(text) > room;
             size -= 0.5)
            fitted.font.setPointSizeF(size - 0.5);
        // Painted first so the frame lines below sit on top of the cell.
        QStyledItemDelegate::paint(painter, fitted, index);
        if (index.column() == todayColumn) {
            painter->save();
            painter->setPen(QPen(Today, 2));
            // Lines on both side edges of each cell in the column; drawn for every row, they join
            // into one frame down the column.
            painter->drawLine(option.rect.topLeft() + QPoint(1, 0), option.rect.bottomLeft() + QPoint(1, 1));
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight() + QPoint(0, 1));
            painter->restore();
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // With eliding off, Qt doesn't cut the text with an ellipsis, so the shrinking in paint is
        // the only way long text fits.
        option->textElideMode = Qt::ElideNone;
    }
};

} // namespace

TfmGrafRabSotr::TfmGrafRabSotr(TDM &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_period(new MonthChoice(this))
    , m_grid(new QTableWidget(this))
    , m_menu(new QMenu(this))
    , m_hours(new TfmAddEditGraficRab(this))
{
    setObjectName("fmGrafRabSotr");
    setWindowTitle(QStringLiteral("График работы сотрудников"));

    auto *period = new QGroupBox(QStringLiteral("График работы за:"), this);
    auto *periodLayout = new QHBoxLayout(period);
    periodLayout->addWidget(m_period->monthBox());
    periodLayout->addWidget(m_period->yearBox());
    auto *printButton = new QPushButton(QStringLiteral("Печать"), this);
    printButton->setObjectName("printButton");
    printButton->setToolTip(QStringLiteral("Печать"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(period);
    bar->addWidget(printButton, 0, Qt::AlignBottom);
    bar->addStretch();

    m_grid->setObjectName("grid");
    // Cells are never edited in place; every change goes through the menu or a double click.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A contiguous selection lets one menu command cover a block of employees and days at once.
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: #ABABAB; }"
                                         " QTableWidget::item:selected { background: #26A0DA; color: white; }"));
    QFont bold = m_grid->font();
    bold.setBold(true);
    m_grid->horizontalHeader()->setFont(bold);
    m_grid->verticalHeader()->setFont(bold);
    // A whole month stands on one screen: the days share the width left by
    // the names, and a cell holds "9–21" or a mark's letter.
    m_grid->verticalHeader()->setFixedWidth(200);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->verticalHeader()->setDefaultSectionSize(23);
    m_grid->horizontalHeader()->setMinimumSectionSize(24);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->setTextElideMode(Qt::ElideNone);
    m_grid->setWordWrap(false);
    m_days = new DayCellDelegate(m_grid);
    m_grid->setItemDelegate(m_days);
    // A child of the viewport, centred by its own layout, so it shows over the empty table without
    // taking up a row.
    m_empty = new QLabel(QStringLiteral("В этом месяце нет ни одного работающего сотрудника."), m_grid->viewport());
    m_empty->setObjectName("noEmployees");
    auto *emptyLayout = new QVBoxLayout(m_grid->viewport());
    emptyLayout->addWidget(m_empty, 0, Qt::AlignCenter);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // run rebuilds the table afterwards, so the new shift shows at once.
        run([&] { WorkSchedule::makeShift(m_dm.db(), cellAt(row, column)); });
    });

    QAction *hours = m_menu->addAction(QStringLiteral("Установить время работы"), this, &TfmGrafRabSotr::setWorkingHours);
    hours->setObjectName("setHours");
    m_menu->addSeparator();
    QMenu *marks = m_menu->addMenu(QStringLiteral("Отметки"));
    marks->setObjectName("marks");
    // Mark items are read from the database once, when the window is made, and each action carries
    // its code as data. kod is copied into the capture because a C++17 lambda can't capture a
    // structured binding by name.
    for (const auto &[kod, name] : WorkSchedule::markTypes(dm.db())) {
        QAction *mark = marks->addAction(name, this, [this, kod = kod] { setMark(kod); });
        mark->setData(kod);
    }
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Удалить"), this, &TfmGrafRabSotr::clearCells)->setObjectName("clear");

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);

    connect(printButton, &QPushButton::clicked, this, &TfmGrafRabSotr::print);
    const QDate today = QDate::currentDate();
    // The month is set before the change signal is connected, so setting the starting month can't
    // reach PlanGrafRabShow through the signal.
    setMonth(today.year(), today.month());
    connect(m_period, &MonthChoice::changed, this, &TfmGrafRabSotr::PlanGrafRabShow);
    WindowMemory::keepFilter(m_period->monthBox());
    WindowMemory::keepFilter(m_period->yearBox());
    // Employees hired, dismissed or renamed in their directory, and shifts
    // set from the appointment book, show here at once.
    new ChangeWatch(this, dm.db(), {"SWORK", "SSMENA"}, [this] { PlanGrafRabShow(); }, [this] { m_stale = true; });
    PlanGrafRabShow();
}

void TfmGrafRabSotr::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up on changes made while the tab was hidden.
    if (m_stale)
        PlanGrafRabShow();
}

void TfmGrafRabSotr::setMonth(int year, int month)
{
    m_period->set(year, month);
    PlanGrafRabShow();
}

void TfmGrafRabSotr::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The names give way to the days on a small screen, never below a short name.
    m_grid->verticalHeader()->setFixedWidth(std::clamp(width() / 6, 130, 240));
}

void TfmGrafRabSotr::PlanGrafRabShow()
{
    // Cleared first, because this rebuild covers whatever change set it.
    m_stale = false;
    runCommand(this, [&] {
        m_shown = WorkSchedule::month(m_dm.db(), m_period->year(), m_period->month());
    });
    // A month in which nobody works keeps its days, with a word in place of the rows.
    m_empty->setVisible(m_shown.employees.isEmpty());
    // The column count follows the month's length, read from its first day.
    const int days = m_shown.first.daysInMonth();
    const QDate today = m_today();
    // clear drops every item and header item; the row and column counts are then set for the new
    // month.
    m_grid->clear();
    m_grid->setRowCount(int(m_shown.employees.size()));
    m_grid->setColumnCount(days);
    static_cast<DayCellDelegate *>(m_days)->todayColumn =
        today.year() == m_shown.first.year() && today.month() == m_shown.first.month() ? today.day() - 1 : -1;
    QFont bold = m_grid->horizontalHeader()->font();
    bold.setBold(true);
    for (int day = 1; day <= days; ++day) {
        const QDate date = m_shown.first.addDays(day - 1);
        auto *header = new QTableWidgetItem(
            QStringLiteral("%1\n%2").arg(day).arg(QString::fromUtf8(WeekDays[date.dayOfWeek() - 1])));
        if (WorkSchedule::isDayOff(date)) {
            header->setForeground(DayOffText);
            header->setBackground(DayOffShade);
            header->setToolTip(WorkSchedule::isHoliday(date) ? QStringLiteral("Праздничный день")
                                                              : QStringLiteral("Выходной день"));
        }
        // Checked after the day-off shading, so today's colours and tooltip win when today is a
        // day off.
        if (date == today) {
            header->setBackground(Today);
            header->setForeground(QColor(Qt::white));
            header->setToolTip(QStringLiteral("Сегодня"));
        }
        m_grid->setHorizontalHeaderItem(day - 1, header);
    }
    for (int row = 0; row < m_shown.employees.size(); ++row) {
        const WorkSchedule::Employee &employee = m_shown.employees[row];
        auto *name = new QTableWidgetItem(employee.workname);
        name->setToolTip(employee.workname);
        m_grid->setVerticalHeaderItem(row, name);
        for (int day = 1; day <= days; ++day) {
            const QDate date = m_shown.first.addDays(day - 1);
            // Empty cells and shifts take the day's plain background, so weekends stay shaded
            // under a shift.
            const QColor plain = WorkSchedule::isDayOff(date) ? DayOffShade : QColor(Qt::white);
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (const WorkSchedule::Entry *entry = m_shown.entry(employee.id, day)) {
                // A shift keeps the plain background; a mark takes its own colour, with a text
                // colour that stays readable on it.
                const QColor colour = entry->smenatype == WorkShift ? plain : markColour(entry->smenatype);
                item->setText(WorkSchedule::compactText(*entry));
                item->setToolTip(WorkSchedule::cellText(*entry));
                item->setBackground(colour);
                item->setForeground(textColour(colour));
            } else {
                item->setBackground(plain);
            }
            m_grid->setItem(row, day - 1, item);
        }
    }
}

WorkSchedule::Cell TfmGrafRabSotr::cellAt(int row, int column) const
{
    // A row past the end of the list gives a default employee through QList::value. The date is
    // the month's first day plus the column, so column 0 is day 1.
    return {m_shown.employees.value(row).id, m_shown.first.addDays(column)};
}

QList<WorkSchedule::Cell> TfmGrafRabSotr::chosenCells() const
{
    // Row by row from the first employee, day by day within a row.
    QList<std::pair<int, int>> chosen;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedIndexes())
        chosen.append({index.row(), index.column()});
    // Pairs sort by row first, then by column: (1,3), (0,5), (0,2) become (0,2), (0,5), (1,3).
    std::sort(chosen.begin(), chosen.end());
    QList<WorkSchedule::Cell> cells;
    for (const auto &[row, column] : chosen)
        cells.append(cellAt(row, column));
    return cells;
}

void TfmGrafRabSotr::run(const std::function<void()> &command)
{
    // Every command that goes through here is followed by a full rebuild of the table, whatever
    // the command did.
    runCommand(this, command);
    PlanGrafRabShow();
}

void TfmGrafRabSotr::setWorkingHours()
{
    const ProgramParams params = ProgramParamsStore::read(m_dm.db());
    // The dialog opens on the hours stored in the program parameters; cancelling changes nothing.
    if (!m_hours->ask(params.TIMESTART, params.TIMEEND))
        return;
    // The cells are read after the dialog closes, from the selection still held by the table.
    const QList<WorkSchedule::Cell> cells = chosenCells();
    run([&] { WorkSchedule::setHours(m_dm.db(), cells, m_hours->timestart(), m_hours->timeend()); });
}

void TfmGrafRabSotr::setMark(int smenatype)
{
    const QList<WorkSchedule::Cell> cells = chosenCells();
    run([&] { WorkSchedule::setMark(m_dm.db(), cells, smenatype); });
}

void TfmGrafRabSotr::clearCells()
{
    const QList<WorkSchedule::Cell> cells = chosenCells();
    run([&] { WorkSchedule::clear(m_dm.db(), cells); });
}

void TfmGrafRabSotr::print()
{
    runCommand(this, [&] {
        // Prints the month shown by passing its year and month to the timesheet, along with
        // today's date.
        TimesheetDocument::print(m_dm, m_shown.first.year(), m_shown.first.month(), QDate::currentDate());
    });
}
