/*
 * The employee directory window. It shows dbWork in a table through a proxy that greys dismissed
 * rows, and sizes the columns to their content with the spare width shared out. Rows are added and
 * edited through one reused TfmSvedeniaSotr card that writes through EmployeeDirectory. After each
 * write reloadAt re-reads the list and selects the employee touched. Three info menu commands stay
 * disabled until setInfoCommand gives them a handler, which is called with the current ID.
 * TfmMDIWork is a second window on the same data module, wrapping an existing directory.
 */
#include "staff/ui/employee_directory_window.h"

#include "core/counters.h"
#include "core/data_module.h"
#include "core/db/database.h"
#include "core/db/dataset_model.h"
#include "core/ui/number_notice.h"
#include "core/ui/padded_delegate.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "staff/employee_directory.h"
#include "staff/employee_list_document.h"
#include "staff/ui/employee_card_dialog.h"

#include <QAction>
#include <QEvent>
#include <QColor>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTableView>

#include <algorithm>
#include <numeric>

namespace {

// Model column indexes following the setColumns order: 1 is WORKNAME and 3 is ADRESS.
constexpr int NameColumn = 1;
constexpr int AddressColumn = 3;

// Dismissed employees stay in the list, greyed.
class DismissedGrey : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ForegroundRole) {
            // The cast relies on the source being the DatasetModel set in the constructor. The
            // identity proxy keeps row numbers the same.
            const auto *rows = static_cast<const DatasetModel *>(sourceModel());
            if (rows->value(mapToSource(index).row(), u"OUTB").toBool())
                return QColor(150, 150, 150);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Copies one list row into the card's data. proposed keeps its default here, since an existing
// employee has no proposed number.
EmployeeData fromRow(const Dataset &d, int row)
{
    EmployeeData e;
    e.tabnomerint = d.integer(row, u"tabnomerint");
    e.WORKNAME = d.text(row, u"WORKNAME");
    e.MDAY = d.date(row, u"MDAY");
    e.ADRESS = d.text(row, u"ADRESS");
    e.TEL = d.text(row, u"TEL");
    e.JOB = d.text(row, u"JOB");
    e.PASPORTNOMER = d.text(row, u"PASPORTNOMER");
    e.PASPORTSERIA = d.text(row, u"PASPORTSERIA");
    e.PASPORTDATA = d.date(row, u"PASPORTDATA");
    e.PASPORTVIDAN = d.text(row, u"PASPORTVIDAN");
    e.INFO = d.text(row, u"INFO");
    e.DATAIN = d.date(row, u"DATAIN");
    e.OUTB = d.yesNo(row, u"OUTB");
    e.DATAOUT = d.date(row, u"DATAOUT");
    e.CANPR = d.yesNo(row, u"CANPR");
    e.PR = double(d.integer(row, u"PR"));
    e.CANSALARY = d.yesNo(row, u"CANSALARY");
    e.SALARY = d.money(row, u"SALARY");
    e.WRK = d.yesNo(row, u"WRK");
    e.ONLINE = d.yesNo(row, u"ONLINE");
    return e;
}

} // namespace

TfmSpravkaSotr::TfmSpravkaSotr(TDM &dm, QWidget *parent)
    : DirectoryWindow(parent)
    , m_dm(dm)
    , m_rows(new DatasetModel(this))
    , m_grid(new QTableView(this))
    , m_card(new TfmSvedeniaSotr(this))
{
    // The list is reloaded whenever SWORK changes.
    reloadOnChangesOf(dm.db(), {"SWORK"});
    setObjectName("fmSpravkaSotr");
    setWindowTitle(QStringLiteral("Справочник сотрудников"));
    m_rows->setColumns({{"tabnomerint", QStringLiteral("Таб.№:")},
                        {"WORKNAME", QStringLiteral("Ф.И.О.:")},
                        {"JOB", QStringLiteral("Должность:")},
                        {"ADRESS", QStringLiteral("Адрес:")},
                        {"TEL", QStringLiteral("Тел.:")},
                        {"MDAY", QStringLiteral("Дата рождения:")},
                        {"DATAIN", QStringLiteral("Дата трудоустройства")},
                        {"CDATAOUT", QStringLiteral("Дата увольнения")},
                        {"OUTB", QStringLiteral("Уволен")},
                        {"ONLINE", QStringLiteral("Онлайн-запись")}});
    auto *grey = new DismissedGrey(this);
    grey->setSourceModel(m_rows);
    m_grid->setObjectName("grid");
    m_grid->setModel(grey);
    m_grid->setItemDelegate(new PaddedDelegate(m_grid));
    // Column 8 is OUTB, hidden because the grey text already shows it.
    m_grid->setColumnHidden(8, true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4 * PaddedDelegate::VerticalPadding);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // After each reset every column is measured again. Hidden columns count as 0, so they add
    // nothing to the width needed.
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        m_fitted.clear();
        for (int column = 0; column < m_rows->columnCount(); ++column)
            m_fitted.append(m_grid->isColumnHidden(column)
                                ? 0
                                : PaddedDelegate::fittedWidth(*m_grid, *m_grid->horizontalHeader(), column));
        fitColumns();
    });
    // Refits the columns whenever the viewport is resized.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TfmSpravkaSotr::edit);
    setView(m_grid);

    // Each command starts disabled and, when triggered, does nothing without a current employee
    // (ID 0).
    const std::pair<Info, const char *> infos[] = {
        {Info::VipRabota, "Сведения о выполненных работах"},
        {Info::BonusWork, "Сведения о премиях и штрафах"},
        {Info::WorkPaySalary, "Сведения о начислениях"},
    };
    for (const auto &[which, caption] : infos) {
        QAction *action = addMenuCommand(QString::fromUtf8(caption));
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, which] {
            if (const qint64 id = currentId())
                m_infoCommands.value(which)(id);
        });
        m_info.insert(which, action);
    }
}

bool TfmSpravkaSotr::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return DirectoryWindow::eventFilter(watched, event);
}

// Example: with a viewport of 1001 and 900 needed, the spare is 101, so the name gets 51 extra and
// the address 50. When 900 are needed but only 800 are free, the spare is 0 and each column keeps
// its fitted width.
void TfmSpravkaSotr::fitColumns()
{
    // Every column gets what it needs; the room to spare goes to the names
    // and addresses, so the list fills its window. When there is too little
    // the list scrolls rather than clip a name.
    const int needed = std::accumulate(m_fitted.begin(), m_fitted.end(), 0);
    const int spare = std::max(0, m_grid->viewport()->width() - needed);
    for (int column = 0; column < m_fitted.size(); ++column) {
        const int share = column == NameColumn ? spare - spare / 2 : column == AddressColumn ? spare / 2 : 0;
        if (!m_grid->isColumnHidden(column))
            m_grid->setColumnWidth(column, m_fitted[column] + share);
    }
}

void TfmSpravkaSotr::setInfoCommand(Info which, InfoCommand command)
{
    // which must be one of the three commands made in the constructor. An empty command disables
    // its action again.
    m_info.value(which)->setEnabled(bool(command));
    m_infoCommands.insert(which, std::move(command));
}

qint64 TfmSpravkaSotr::currentId() const
{
    const int row = m_grid->currentIndex().row();
    return row < 0 ? 0 : m_rows->value(row, u"ID").toLongLong();
}

std::optional<qint64> TfmSpravkaSotr::chooseEmployee()
{
    // nullopt when the choice is cancelled or no row is current.
    if (!choose() || currentId() == 0)
        return std::nullopt;
    return currentId();
}

void TfmSpravkaSotr::reload()
{
    reloadAt(currentId());
}

// An ID not in the list (0, or a removed employee) selects the first row; an empty list selects
// nothing.
void TfmSpravkaSotr::reloadAt(qint64 id)
{
    m_rows->setDataset(m_dm.open(QStringLiteral("dbWork")));
    const Dataset &rows = m_rows->dataset();
    int current = rows.rowOf(u"ID", id);
    if (current < 0 && rows.rowCount() > 0)
        current = 0;
    if (current >= 0)
        m_grid->selectRow(current);
}

void TfmSpravkaSotr::fillPositions()
{
    // The positions already in use, each once.
    QStringList positions;
    const Dataset &rows = m_rows->dataset();
    const int jobField = rows.requireIndex(u"JOB");
    // Skips empty positions and keeps only the first of exact duplicates; the sort then ignores
    // case.
    for (int row = 0; row < rows.rowCount(); ++row)
        if (const QString job = rows.text(row, jobField); !job.isEmpty() && !positions.contains(job))
            positions.append(job);
    positions.sort(Qt::CaseInsensitive);
    m_card->setPositions(positions);
}

void TfmSpravkaSotr::addRow()
{
    fillPositions();
    // The counter is only proposed here; the card shows this number and keeps it as the proposed
    // one.
    m_card->clearForNew(Counters::propose(m_dm.db(), Counter::Employee));
    qint64 id = 0;
    // Nothing is reloaded when the card is cancelled or its save fails.
    if (!m_card->run([&] { id = EmployeeDirectory::add(m_dm.db(), m_card->employee()); }))
        return;
    runCommand(this, [&] { reloadAt(id); });
    const Dataset &rows = m_rows->dataset();
    // Looks up the row stored for the new ID and passes NumberNotice the number typed on the card,
    // the number stored, and the message that names both.
    if (const int row = rows.rowOf(u"ID", id); row >= 0)
        NumberNotice::tell(this, m_card->employee().tabnomerint, rows.integer(row, u"tabnomerint"),
                           QStringLiteral("Табельный номер %1 уже занят, сотрудник сохранён под номером %2."));
}

void TfmSpravkaSotr::editRow()
{
    const qint64 id = currentId();
    if (id == 0)
        return;
    fillPositions();
    // The card is filled from the current row, so its proposed number is 0.
    m_card->setEmployee(fromRow(m_rows->dataset(), m_grid->currentIndex().row()));
    if (!m_card->run([&] { EmployeeDirectory::edit(m_dm.db(), id, m_card->employee()); }))
        return;
    runCommand(this, [&] { reloadAt(id); });
}

void TfmSpravkaSotr::removeRow()
{
    const qint64 id = currentId();
    if (id == 0 || !Prompt::confirmDelete(this))
        return;
    // The list is reloaded only after a removal that succeeded, and the selection then falls to
    // the first row.
    if (!runCommand(this, [&] { EmployeeDirectory::remove(m_dm.db(), id); }))
        return;
    runCommand(this, [&] { reload(); });
}

void TfmSpravkaSotr::printList()
{
    EmployeeListDocument::print(m_dm);
}

TfmMDIWork::TfmMDIWork(TfmSpravkaSotr &fmSpravkaSotr)
    : TfmSpravkaSotr(fmSpravkaSotr.dm())
{
    setObjectName("fmMDIWork");
    wrap(&fmSpravkaSotr);
}
