/*
 * The directory of discount card types, a flat list of dbDiscountCard with name and percent. Add,
 * edit and remove go through DiscountCards, with adding and editing inside the shared dialog's
 * run. Each successful change reloads, and after an add or edit the list reselects the row by KOD.
 */
#include "catalogues/ui/discount_card_directory_window.h"

#include "catalogues/discount_cards.h"
#include "catalogues/ui/discount_card_dialog.h"
#include "core/data_module.h"
#include "core/db/database.h"
#include "core/db/dataset_model.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"

#include <QHeaderView>

TfmSpravkaDiscountCard::TfmSpravkaDiscountCard(TDM &dm, QWidget *parent)
    : DirectoryWindow(parent)
    , m_dm(dm)
    , m_rows(new DatasetModel(this))
    , m_grid(new FlatListView(m_rows, this))
    , m_dialog(new TfmAddEditDiscountCard(this))
{
    // The list reloads whenever SKARTA changes.
    reloadOnChangesOf(dm.db(), {"SKARTA"});
    setObjectName("fmSpravkaDiscountCard");
    setWindowTitle(QStringLiteral("Справочник дисконтных карт"));
    m_rows->setColumns({{"KARTANAME", QStringLiteral("Название")}, {"KARTAPR", QStringLiteral("%")}});
    m_grid->setObjectName("grid");
    m_grid->setKeyField(QStringLiteral("KOD"));
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TfmSpravkaDiscountCard::edit);
    setView(m_grid);
    withoutPrint();
}

qint64 TfmSpravkaDiscountCard::currentKod() const
{
    const int row = m_grid->currentRow();
    // With no current row, 0 is returned; editRow and removeRow then do nothing.
    return row < 0 ? 0 : m_rows->value(row, u"KOD").toLongLong();
}

void TfmSpravkaDiscountCard::reload()
{
    m_rows->setDataset(m_dm.open(QStringLiteral("dbDiscountCard")));
}

void TfmSpravkaDiscountCard::reloadAt(qint64 kod)
{
    reload();
    if (const int row = m_grid->findKey(kod); row >= 0)
        m_grid->setCurrentRow(row);
}

void TfmSpravkaDiscountCard::addRow()
{
    // A new card starts with an empty name and 0 percent.
    m_dialog->load({}, 0);
    qint64 kod = 0;
    if (!m_dialog->run([&] { kod = DiscountCards::add(m_dm.db(), m_dialog->name(), m_dialog->percent()); }))
        return;
    runCommand(this, [&] { reloadAt(kod); });
}

void TfmSpravkaDiscountCard::editRow()
{
    const qint64 kod = currentKod();
    if (kod == 0)
        return;
    const int row = m_grid->currentRow();
    // The dialog is filled from the current grid row, name and percent, without a new query.
    m_dialog->load(m_rows->dataset().text(row, u"KARTANAME"), m_rows->dataset().number(row, u"KARTAPR"));
    if (!m_dialog->run([&] { DiscountCards::edit(m_dm.db(), kod, m_dialog->name(), m_dialog->percent()); }))
        return;
    runCommand(this, [&] { reloadAt(kod); });
}

void TfmSpravkaDiscountCard::removeRow()
{
    const qint64 kod = currentKod();
    // The confirmation is only asked when a row is current.
    if (kod == 0 || !Prompt::confirmDelete(this))
        return;
    // A failed remove skips the reload.
    if (!runCommand(this, [&] { DiscountCards::remove(m_dm.db(), kod); }))
        return;
    runCommand(this, [&] { reload(); });
}

// Opens a second window on the same TDM and wraps the long-lived directory.
TfmMDIDiscountCard::TfmMDIDiscountCard(TfmSpravkaDiscountCard &fmSpravkaDiscountCard)
    : TfmSpravkaDiscountCard(fmSpravkaDiscountCard.dm())
{
    setObjectName("fmMDIDiscountCard");
    wrap(&fmSpravkaDiscountCard);
}
