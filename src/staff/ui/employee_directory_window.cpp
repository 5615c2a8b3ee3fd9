#include "staff/ui/employee_directory_window.h"

#include "core/data_module.h"
#include "core/db/dataset_model.h"
#include "staff/employee_directory.h"
#include "core/directories/program_params.h"
#include "core/ui/prompt.h"
#include "staff/employee_list_document.h"
#include "staff/ui/employee_card_dialog.h"

#include <QAction>
#include <QColor>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTableView>

#include <algorithm>

namespace {

// Dismissed employees stay in the list, greyed.
class DismissedGrey : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ForegroundRole) {
            const auto *rows = static_cast<const DatasetModel *>(sourceModel());
            if (rows->value(mapToSource(index).row(), u"OUTB").toBool())
                return QColor(150, 150, 150);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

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
                        {"OUTB", QStringLiteral("Уволен")}});
    auto *grey = new DismissedGrey(this);
    grey->setSourceModel(m_rows);
    m_grid->setObjectName("cxGrid1");
    m_grid->setModel(grey);
    m_grid->setColumnHidden(8, true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->setWordWrap(true);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        m_grid->resizeColumnsToContents();
        for (int column = 0; column < m_rows->columnCount(); ++column)
            m_grid->setColumnWidth(column, m_grid->columnWidth(column) + 12);
        m_grid->setColumnWidth(1, std::max(m_grid->columnWidth(1), 240));
        m_grid->resizeRowsToContents();
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TfmSpravkaSotr::edit);
    setView(m_grid);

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

void TfmSpravkaSotr::setInfoCommand(Info which, InfoCommand command)
{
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
    if (!choose() || currentId() == 0)
        return std::nullopt;
    return currentId();
}

void TfmSpravkaSotr::reload()
{
    reloadAt(currentId());
}

void TfmSpravkaSotr::reloadAt(qint64 id)
{
    m_rows->setDataset(m_dm.open(QStringLiteral("dbWork")));
    const Dataset &rows = m_rows->dataset();
    int current = rows.rowCount() > 0 ? 0 : -1;
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.integer(row, u"ID") == id)
            current = row;
    if (current >= 0)
        m_grid->selectRow(current);
}

void TfmSpravkaSotr::fillPositions()
{
    // The positions already in use, each once.
    QStringList positions;
    const Dataset &rows = m_rows->dataset();
    for (int row = 0; row < rows.rowCount(); ++row)
        if (const QString job = rows.text(row, u"JOB"); !job.isEmpty() && !positions.contains(job))
            positions.append(job);
    positions.sort(Qt::CaseInsensitive);
    m_card->setPositions(positions);
}

void TfmSpravkaSotr::addRow()
{
    fillPositions();
    m_card->clearForNew(ProgramParamsStore::read(m_dm.db()).worknomer + 1);
    qint64 id = 0;
    if (!m_card->run([&] { id = EmployeeDirectory::add(m_dm.db(), m_card->employee()); }))
        return;
    attempt([&] { reloadAt(id); });
    Q_EMIT changed();
}

void TfmSpravkaSotr::editRow()
{
    const qint64 id = currentId();
    if (id == 0)
        return;
    fillPositions();
    m_card->setEmployee(fromRow(m_rows->dataset(), m_grid->currentIndex().row()));
    if (!m_card->run([&] { EmployeeDirectory::edit(m_dm.db(), id, m_card->employee()); }))
        return;
    attempt([&] { reloadAt(id); });
    Q_EMIT changed();
}

void TfmSpravkaSotr::removeRow()
{
    const qint64 id = currentId();
    if (id == 0 || !Prompt::confirmDelete(this))
        return;
    if (!attempt([&] { EmployeeDirectory::remove(m_dm.db(), id); }))
        return;
    attempt([&] { reload(); });
    Q_EMIT changed();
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
