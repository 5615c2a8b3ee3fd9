/*
 * Lists subscription types with their services beneath them, and adds, edits and deletes whole
 * types through TfmAddEditAbonement and SubscriptionTypes. Rows are keyed by fm, and service rows
 * carry -1 and hang under kod_sabonement. currentKod turns any service row into 0, so edit and
 * delete refuse it, and a reload started from one looks for key 0.
 */
#include "catalogues/ui/subscription_directory_window.h"

#include "catalogues/subscription_list_document.h"
#include "catalogues/subscription_types.h"
#include "catalogues/ui/subscription_type_dialog.h"
#include "core/data_module.h"
#include "core/db/database.h"
#include "core/ui/directory_tree_model.h"
#include "core/ui/directory_tree_view.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"

namespace {

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;

// A service of a type has no key of its own in the tree.
constexpr qint64 ServiceRow = -1;

} // namespace

TfmSpravkaAbonenvent::TfmSpravkaAbonenvent(TDM &dm, TfmSpravkaUslug &fmSpravkaUslug, QWidget *parent)
    : DirectoryWindow(parent)
    , m_dm(dm)
    , m_fmSpravkaUslug(fmSpravkaUslug)
    , m_model(new DirectoryTreeModel(QStringLiteral("fm"), QStringLiteral("kod_sabonement"), this))
    , m_tree(new DirectoryTreeView(m_model, this))
    , m_dialog(new TfmAddEditAbonement(fmSpravkaUslug, this))
{
    // A change to either table rereads the tree, types and their services alike.
    reloadOnChangesOf(dm.db(), {"SABONEMENT", "SASERVICE"});
    setObjectName("fmSpravkaAbonenvent");
    setWindowTitle(QStringLiteral("Справочник абонементов"));
    m_model->setColumns({{"aservicename", QStringLiteral("Название"), true, Left},
                         {"aservicecount", QStringLiteral("Кол-во"), true, Right},
                         {"sebprice", QStringLiteral("Себестоимость"), true, Right},
                         {"price", QStringLiteral("Цена"), true, Right},
                         {"aserviceprsalary", QStringLiteral("% сотруднику"), true, Right}});
    m_tree->setObjectName("tree");
    connect(m_tree, &QAbstractItemView::doubleClicked, this, &TfmSpravkaAbonenvent::edit);
    setView(m_tree);
}

qint64 TfmSpravkaAbonenvent::currentKod() const
{
    const int row = m_tree->currentRow();
    if (row < 0)
        return 0;
    const qint64 fm = m_model->dataset().integer(row, u"fm");
    // A service row gives 0, not its type's key, so no caller can act on only part of a type.
    return fm == ServiceRow ? 0 : fm;
}

void TfmSpravkaAbonenvent::reload()
{
    reloadAt(currentKod());
}

void TfmSpravkaAbonenvent::reloadAt(qint64 kod)
{
    m_model->setDataset(m_dm.open(QStringLiteral("dbAbonement")));
    const Dataset &rows = m_model->dataset();
    const int found = m_tree->findRow([&](int row) { return rows.integer(row, u"fm") == kod; });
    if (found >= 0)
        m_tree->setCurrentRow(found);
}

qint64 TfmSpravkaAbonenvent::chosenType(const QString &whatToChoose, const QString &wholeOnly)
{
    // With no current row the caller gets 0 silently; only a service row brings the error, whose
    // message puts the request to choose above the rule that only a whole type can be handled.
    if (m_tree->currentRow() < 0)
        return 0;
    const qint64 kod = currentKod();
    if (kod == 0)
        Prompt::error(this, whatToChoose + QLatin1Char('\n') + wholeOnly);
    return kod;
}

void TfmSpravkaAbonenvent::addRow()
{
    // An empty SubscriptionTypeData starts the dialog for a new type.
    m_dialog->load({});
    qint64 kod = 0;
    if (!m_dialog->run([&] { kod = SubscriptionTypes::add(m_dm.db(), m_dialog->type()); }))
        return;
    runCommand(this, [&] { reloadAt(kod); });
}

void TfmSpravkaAbonenvent::editRow()
{
    const qint64 kod = chosenType(QStringLiteral("Выберите абонемент для редактирования!"),
                                  QStringLiteral("Изменять можно только весь абонемент."));
    if (kod == 0)
        return;
    SubscriptionTypeData type;
    // The type is read from the database, not from the listed rows, and a failed read stops before
    // the dialog opens.
    if (!runCommand(this, [&] { type = SubscriptionTypes::read(m_dm.db(), kod); }))
        return;
    m_dialog->load(type);
    if (!m_dialog->run([&] { SubscriptionTypes::edit(m_dm.db(), kod, m_dialog->type()); }))
        return;
    runCommand(this, [&] { reloadAt(kod); });
}

void TfmSpravkaAbonenvent::removeRow()
{
    const qint64 kod = chosenType(QStringLiteral("Выберите абонемент для удаления!"),
                                  QStringLiteral("Удалить можно только весь абонемент."));
    if (kod == 0 || !Prompt::confirmDelete(this))
        return;
    if (!runCommand(this, [&] { SubscriptionTypes::remove(m_dm.db(), kod); }))
        return;
    // reload() reselects by the current row's key, which still points at the deleted type until
    // the reread replaces the rows.
    runCommand(this, [&] { reload(); });
}

void TfmSpravkaAbonenvent::printList()
{
    SubscriptionListDocument::print(m_dm);
}

TfmMDIAbonement::TfmMDIAbonement(TfmSpravkaAbonenvent &fmSpravkaAbonenvent)
    : TfmSpravkaAbonenvent(fmSpravkaAbonenvent.dm(), fmSpravkaAbonenvent.fmSpravkaUslug())
{
    setObjectName("fmMDIAbonement");
    wrap(&fmSpravkaAbonenvent);
}
