/*
 * Shows the service catalogue as a tree of groups and services, edits it through a group dialog, a
 * service dialog and a chooser of which to add, and serves as the service chooser for other
 * windows. Each reload reads dbService for one moment, the one set by chooseAt or clock()
 * otherwise, so the promotion column reflects that moment. It then reselects a row by KOD.
 * chooseAt keeps its moment only while choose() runs. chooserShown turns on group checking and
 * rereads before a choice, after which callers read chosenServices or selectedService.
 */
#include "catalogues/ui/service_directory_window.h"

#include "catalogues/service_catalogue.h"
#include "catalogues/service_list_document.h"
#include "catalogues/ui/info_action_dialog.h"
#include "catalogues/ui/service_dialog.h"
#include "core/data_module.h"
#include "core/date_time.h"
#include "core/db/database.h"
#include "core/directories/program_params.h"
#include "core/ui/add_choice_dialog.h"
#include "core/ui/column_limit.h"
#include "core/ui/directory_tree_model.h"
#include "core/ui/directory_tree_view.h"
#include "core/ui/ellipsis_delegate.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "core/ui/search_box.h"
#include "core/ui/tree_item_dialog.h"

namespace {

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
// The index of strAction in the column list set in the constructor, counting KOD as 0; the
// ellipsis sits there and this number must move if that list is reordered.
constexpr int ActionColumn = 9;

bool isGroup(const Dataset &rows, int row)
{
    // TTOP 1 marks a group and any other value a service; the same field is given to the model as
    // its group field.
    return rows.integer(row, u"TTOP") == 1;
}

} // namespace

TfmSpravkaUslug::TfmSpravkaUslug(TDM &dm, QWidget *parent)
    : DirectoryWindow(parent)
    , m_dm(dm)
    , m_search(new SearchBox(QStringLiteral("Имя услуги"), this))
    , m_model(new DirectoryTreeModel(QStringLiteral("KOD"), QStringLiteral("KOD_TOP"), this))
    , m_tree(new DirectoryTreeView(m_model, this))
    , m_fmVibGroup(new TfmVibGroup(QStringLiteral("Добавить услугу"), QStringLiteral("Добавить группу услуг"), this))
    , m_fmAddEditGroup(new TreeItemDialog(QStringLiteral("Добавить группу услуг"),
                                          QStringLiteral("Название группы услуг:"),
                                          columnLimit(QStringLiteral("SSERVICE"), QStringLiteral("SERVICENAME")), this))
    , m_fmAddEditService(new TfmAddEditService(this))
    , m_fmInfoAction(new TfmInfoAction(dm, this))
{
    reloadOnChangesOf(dm.db(), {"SSERVICE", "SACTION"});
    setObjectName("fmSpravkaUslug");
    setWindowTitle(QStringLiteral("Справочник услуг"));
    m_fmVibGroup->setObjectName("fmVibGroup");
    m_fmAddEditGroup->setObjectName("fmAddEditGroup");
    m_model->setGroupField(QStringLiteral("TTOP"));
    m_model->setColumns({{"KOD", {}, false},
                         {"KOD_TOP", {}, false},
                         {"TTOP", {}, false},
                         {"SERVICENAME", QStringLiteral("Название"), true, Left},
                         {"C_SERVICECODE", QStringLiteral("Код"), true, Centre},
                         {"C_SERVICETIME", QStringLiteral("Продолжительность"), true, Centre},
                         {"C_SERVICESUMMA", QStringLiteral("Себестоимость"), true, Right},
                         {"C_SERVICEPRICE", QStringLiteral("Цена"), true, Right},
                         {"C_SERVICEPRSALARY", QStringLiteral("% Сотруднику"), true, Right},
                         {"strAction", QStringLiteral("Акция"), true, Left},
                         {"C_ONLINE", QStringLiteral("Онлайн-запись"), true, Centre},
                         {"pr", {}, false},
                         {"SERVICECANDISCOUNT", {}, false}});
    m_tree->setObjectName("tree");
    auto *ellipsis = new EllipsisDelegate(
        [this](const QModelIndex &index) {
            const int row = m_model->datasetRow(index);
            return row >= 0 && !isGroup(m_model->dataset(), row);
        },
        this);
    m_tree->setItemDelegateForColumn(ActionColumn, ellipsis);
    connect(ellipsis, &EllipsisDelegate::clicked, this, [this](const QModelIndex &index) {
        // The clicked row becomes current first, because showPromotions reads the current row, not
        // the clicked index.
        m_tree->setCurrentIndex(index);
        showPromotions();
    });
    setTopPanel(m_search);
    setView(m_tree);
    connect(m_search, &SearchBox::searchRequested, this, &TfmSpravkaUslug::search);
}

bool TfmSpravkaUslug::chooseAt(const QDateTime &moment)
{
    // The next chooser, for a subscription type or a promotion, takes the
    // present moment again, not this order's.
    m_moment = moment;
    const bool chosen = choose();
    // Cleared after choose returns, whatever its result, so moment() falls back to clock().
    m_moment = {};
    return chosen;
}

QDateTime TfmSpravkaUslug::moment() const
{
    // A default, invalid m_moment means no chooseAt is running.
    return m_moment.isValid() ? m_moment : clock();
}

Dataset TfmSpravkaUslug::chosenServices() const
{
    QList<int> services;
    for (int row : m_model->checkedRows())
        if (!isGroup(m_model->dataset(), row))
            services.append(row);
    return m_model->rows(services);
}

Dataset TfmSpravkaUslug::selectedService() const
{
    const int row = m_tree->currentRow();
    if (row < 0 || isGroup(m_model->dataset(), row))
        return m_model->rows({});
    return m_model->rows({row});
}

void TfmSpravkaUslug::search()
{
    runCommand(this, [this] { reload(); });
}

void TfmSpravkaUslug::reload()
{
    const int row = m_tree->currentRow();
    // Remembers the current KOD so the same row is selected again after the reread.
    reloadAt(row < 0 ? 0 : m_model->dataset().integer(row, u"KOD"));
}

void TfmSpravkaUslug::reloadAt(qint64 kod)
{
    const QDateTime at = moment();
    // The query gets the moment's date and its time as separate parameters, the time converted by
    // DateTime::timeValue.
    DatasetParams params{{"dt", at.date()}, {"tm", DateTime::timeValue(at.time())}};
    // The box holds the beginning of a name; blanks alone search for nothing.
    if (!m_search->text().trimmed().isEmpty())
        params.set("servicename", m_search->text());
    m_model->setDataset(m_dm.open(QStringLiteral("dbService"), params));
    const Dataset &rows = m_model->dataset();
    // If the remembered key is no longer listed, e.g. the search now excludes it, no row is made
    // current here.
    const int found = m_tree->findRow([&](int row) { return rows.integer(row, u"KOD") == kod; });
    if (found >= 0)
        m_tree->setCurrentRow(found);
}

void TfmSpravkaUslug::chooserShown()
{
    // Marks never outlive a choice: the tree is read again with no box checked.
    m_model->setCheckGroups(true);
    reload();
}

Dataset TfmSpravkaUslug::groups() const
{
    return m_dm.open(QStringLiteral("dbLookupGroup"));
}

void TfmSpravkaUslug::addRow()
{
    if (!m_fmVibGroup->choose())
        return;
    qint64 kod = 0;
    if (m_fmVibGroup->groupChosen()) {
        // -1 as the parent and an empty name start a new group; the group's own KOD, which editRow
        // passes, is left out here.
        m_fmAddEditGroup->load(groups(), QStringLiteral("servicename"), -1, {});
        if (!m_fmAddEditGroup->run([&] {
                kod = ServiceCatalogue::addGroup(m_dm.db(), m_fmAddEditGroup->kod_top(), m_fmAddEditGroup->name());
            }))
            return;
    } else {
        ServiceData fresh;
        // A new service lasts one slot of the appointment book until told otherwise.
        fresh.SERVICETIME = QTime(0, 0).secsTo(ProgramParamsStore::read(m_dm.db()).TIMEIND);
        // A TIMEIND of 00:30 becomes 1800 seconds, which the dialog shows again as 00:30.
        m_fmAddEditService->load(groups(), fresh);
        if (!m_fmAddEditService->run([&] { kod = ServiceCatalogue::addService(m_dm.db(), m_fmAddEditService->service()); }))
            return;
    }
    // kod is set only inside the save callbacks, and both branches return early when the dialog
    // gives false.
    runCommand(this, [&] { reloadAt(kod); });
}

void TfmSpravkaUslug::editRow()
{
    const int row = m_tree->currentRow();
    if (row < 0)
        return;
    const Dataset &rows = m_model->dataset();
    const qint64 kod = rows.integer(row, u"KOD");
    // A group row edits only its parent and name; a service row rebuilds a full ServiceData from
    // the listed columns.
    if (isGroup(rows, row)) {
        m_fmAddEditGroup->load(groups(), QStringLiteral("servicename"), rows.integer(row, u"KOD_TOP"),
                               rows.text(row, u"SERVICENAME"), kod);
        if (!m_fmAddEditGroup->run([&] {
                ServiceCatalogue::editGroup(m_dm.db(), kod, m_fmAddEditGroup->kod_top(), m_fmAddEditGroup->name());
            }))
            return;
    } else {
        ServiceData s;
        s.KOD_TOP = rows.integer(row, u"KOD_TOP");
        s.SERVICENAME = rows.text(row, u"SERVICENAME");
        s.SERVICECODE = rows.text(row, u"SERVICECODE");
        s.SERVICETIME = rows.integer(row, u"SERVICETIME");
        s.SERVICESUMMA = rows.money(row, u"SERVICESUMMA");
        s.SERVICEPRICE = rows.money(row, u"SERVICEPRICE");
        // The salary percent is read as an integer and widened to double for the dialog.
        s.SERVICEPRSALARY = double(rows.integer(row, u"SERVICEPRSALARY"));
        s.SERVICECANDISCOUNT = rows.yesNo(row, u"SERVICECANDISCOUNT");
        s.ONLINE = rows.yesNo(row, u"ONLINE");
        m_fmAddEditService->load(groups(), s);
        if (!m_fmAddEditService->run([&] { ServiceCatalogue::editService(m_dm.db(), kod, m_fmAddEditService->service()); }))
            return;
    }
    runCommand(this, [&] { reloadAt(kod); });
}

void TfmSpravkaUslug::removeRow()
{
    const int row = m_tree->currentRow();
    if (row < 0 || !Prompt::confirmDelete(this))
        return;
    const qint64 kod = m_model->dataset().integer(row, u"KOD");
    if (!runCommand(this, [&] { ServiceCatalogue::remove(m_dm.db(), kod); }))
        return;
    // reload() reselects by the current row's KOD, so the cursor stays on the deleted row if it is
    // still listed.
    runCommand(this, [&] { reload(); });
}

void TfmSpravkaUslug::printList()
{
    // The printout uses the same moment as the tree's rows.
    ServiceListDocument::print(m_dm, moment());
}

void TfmSpravkaUslug::showPromotions()
{
    const Dataset service = selectedService();
    if (service.rowCount() == 0)
        return;
    // The single row of the selection gives the key, and the moment matches the one the column was
    // read for.
    m_fmInfoAction->showFor(service.integer(0, u"KOD"), moment());
}

TfmMDIUslugi::TfmMDIUslugi(TfmSpravkaUslug &fmSpravkaUslug)
    : TfmSpravkaUslug(fmSpravkaUslug.dm())
{
    setObjectName("fmMDIUslugi");
    wrap(&fmSpravkaUslug);
}
