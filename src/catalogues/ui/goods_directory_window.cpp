/*
 * Builds the goods catalogue as a tree keyed by KOD and KOD_TOP, whose rows are groups, goods and
 * deliveries told apart by ttop. Groups and goods are added, renamed, moved and removed through
 * two TreeItemDialog instances, after TfmVibGroup has asked which kind to add. Every change is
 * saved through GoodsCatalogue and followed by reloadAt, which reopens dbMaterial and finds the
 * row again by its KOD and kod_umaterial pair. The same window also serves as a chooser: m_choice,
 * set by chooseBatches or chooseGood before choose(), decides three things. In chooserShown it
 * decides whether checks spread from groups; in reloadAt, whether deliveries are dropped; in
 * choiceAllowed, what counts as a valid pick.
 */
#include "catalogues/ui/goods_directory_window.h"

#include "catalogues/goods_catalogue.h"
#include "catalogues/goods_list_document.h"
#include "core/data_module.h"
#include "core/db/database.h"
#include "core/ui/add_choice_dialog.h"
#include "core/ui/column_limit.h"
#include "core/ui/directory_tree_model.h"
#include "core/ui/directory_tree_view.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "core/ui/tree_item_dialog.h"

namespace {

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;

// ttop: 1 a group, 0 a good, 2 a delivery of the good above it.
qint64 kind(const Dataset &rows, int row)
{
    return rows.integer(row, u"ttop");
}

} // namespace

TfmSpravkaMaterial::TfmSpravkaMaterial(TDM &dm, QWidget *parent)
    : DirectoryWindow(parent)
    , m_dm(dm)
    , m_model(new DirectoryTreeModel(QStringLiteral("KOD"), QStringLiteral("KOD_TOP"), this))
    , m_tree(new DirectoryTreeView(m_model, this))
    , m_fmVibGroupMaterial(new TfmVibGroup(QStringLiteral("Добавить товар"), QStringLiteral("Добавить группу товаров"), this))
    , m_fmAddEditGroupMaterial(new TreeItemDialog(QStringLiteral("Добавить группу товаров"),
                                                  QStringLiteral("Название группы товаров:"),
                                                  columnLimit(QStringLiteral("SMATERIAL"), QStringLiteral("MATERIALNAME")), this))
    , m_fmAddEditMaterial(new TreeItemDialog(QStringLiteral("Товар"), QStringLiteral("Название товара:"),
                                             columnLimit(QStringLiteral("SMATERIAL"), QStringLiteral("MATERIALNAME")), this))
{
    reloadOnChangesOf(dm.db(), {"SMATERIAL", "UMATERIAL"});
    setObjectName("fmSpravkaMaterial");
    setWindowTitle(QStringLiteral("Справочник товаров"));
    m_fmVibGroupMaterial->setObjectName("fmVibGroupMaterial");
    m_fmAddEditGroupMaterial->setObjectName("fmAddEditGroupMaterial");
    m_fmAddEditMaterial->setObjectName("fmAddEditMaterial");
    m_model->setGroupField(QStringLiteral("TTOP"));
    // Each entry gives the field, its title, whether it is shown and its alignment; the hidden
    // fields at the end stay readable by row for kind(), reloadAt and chosenBatches.
    m_model->setColumns({{"MATERIALNAME", QStringLiteral("Название"), true, Left},
                         {"matkod", QStringLiteral("Вн.код"), true, Centre},
                         {"artl", QStringLiteral("Артикул"), true, Centre},
                         {"matpricestr", QStringLiteral("Цена закупки"), true, Right},
                         {"mpricestr", QStringLiteral("Цена продажи"), true, Right},
                         {"prihodstr", QStringLiteral("Поступление"), true, Right},
                         {"rashodstr", QStringLiteral("Списание"), true, Right},
                         {"ostatokstr", QStringLiteral("Остаток"), true, Right},
                         {"TTOP", {}, false},
                         {"KOD", {}, false},
                         {"ostatok", {}, false},
                         {"mname", {}, false},
                         {"kod_umaterial", {}, false},
                         {"KOD_TOP", {}, false}});
    m_tree->setObjectName("tree");
    setView(m_tree);
}

bool TfmSpravkaMaterial::chooseBatches()
{
    m_choice = Choice::Batches;
    return choose();
}

bool TfmSpravkaMaterial::chooseGood()
{
    m_choice = Choice::OneGood;
    return choose();
}

Dataset TfmSpravkaMaterial::chosenBatches() const
{
    // Only rows of kind 2 are kept, so a checked group or good counts only through the deliveries
    // checked under it, in the order checkedRows gives.
    QList<int> batches;
    for (int row : m_model->checkedRows())
        if (kind(m_model->dataset(), row) == 2)
            batches.append(row);
    return m_model->rows(batches);
}

Dataset TfmSpravkaMaterial::chosenGood() const
{
    const int row = m_tree->currentRow();
    // No current row, a group (1) or a delivery (2) gives rows({}) with no rows, which
    // choiceAllowed reads as no good chosen.
    if (row < 0 || kind(m_model->dataset(), row) != 0)
        return m_model->rows({});
    return m_model->rows({row});
}

void TfmSpravkaMaterial::reload()
{
    // The current row is remembered by its KOD and kod_umaterial pair, because reloadAt searches
    // for that pair after reopening the data; with no current row it searches for (0, 0).
    const int row = m_tree->currentRow();
    if (row < 0)
        reloadAt(0, 0);
    else
        reloadAt(m_model->dataset().integer(row, u"KOD"), m_model->dataset().integer(row, u"kod_umaterial"));
}

void TfmSpravkaMaterial::reloadAt(qint64 kod, qint64 kod_umaterial)
{
    // The rows are reopened from the data module on every call, so received, written-off and
    // remaining figures are current each time.
    Dataset rows = m_dm.open(QStringLiteral("dbMaterial"));
    // Choosing one good: deliveries are not offered.
    if (isChooser() && m_choice == Choice::OneGood)
        rows.rows.removeIf([&rows](const QVariantList &row) { return row[rows.indexOf(u"ttop")].toInt() == 2; });
    m_model->setDataset(std::move(rows));
    const Dataset &shown = m_model->dataset();
    // The pair is compared against the rows actually shown, after any deliveries were dropped.
    // addRow and editRow pass 0 for kod_umaterial to aim at a group or good. When nothing matches,
    // the cursor is left where setDataset leaves it.
    const int found = m_tree->findRow([&](int row) {
        return shown.integer(row, u"KOD") == kod && shown.integer(row, u"kod_umaterial") == kod_umaterial;
    });
    if (found >= 0)
        m_tree->setCurrentRow(found);
}

void TfmSpravkaMaterial::chooserShown()
{
    // The stock is read afresh for every choice, so a delivery emptied
    // since the last one is not offered, and no mark is left from it.
    m_model->setCheckGroups(m_choice == Choice::Batches);
    reload();
}

bool TfmSpravkaMaterial::choiceAllowed()
{
    // A batch choice is refused only when no row of any kind is checked.
    if (m_choice == Choice::Batches && m_model->checkedRows().isEmpty()) {
        Prompt::info(this, QStringLiteral("Ничего не отмечено: отметьте галочкой товары или их поставки."));
        return false;
    }
    // chosenGood is empty unless the current row is of kind 0, so a group or a delivery is refused
    // here.
    if (m_choice == Choice::OneGood && chosenGood().rowCount() == 0) {
        Prompt::info(this, QStringLiteral("Выберите только товары!"));
        return false;
    }
    return true;
}

Dataset TfmSpravkaMaterial::groups() const
{
    return m_dm.open(QStringLiteral("dbLookupGroupMaterial"));
}

int TfmSpravkaMaterial::currentItem()
{
    const int row = m_tree->currentRow();
    // A delivery is refused with a message and -1, so editRow and removeRow stop there; with no
    // current row, the -1 comes from currentRow itself.
    if (row >= 0 && kind(m_model->dataset(), row) == 2) {
        Prompt::info(this, QStringLiteral("Поставки товара ведутся в журнале учета движения товаров!"));
        return -1;
    }
    return row;
}

void TfmSpravkaMaterial::addRow()
{
    // Cancelling the question of what to add ends here, before any dialog is filled.
    if (!m_fmVibGroupMaterial->choose())
        return;
    const bool group = m_fmVibGroupMaterial->groupChosen();
    TreeItemDialog *dialog = group ? m_fmAddEditGroupMaterial : m_fmAddEditMaterial;
    // Here -1 and an empty text stand where editRow passes the row's KOD_TOP and MATERIALNAME, so
    // the dialog opens without a parent or a name.
    dialog->load(groups(), QStringLiteral("materialname"), -1, {});
    qint64 kod = 0;
    // kod is filled by the save inside run, and run returning false skips the reload; the same kod
    // then puts the cursor on the new item.
    if (!dialog->run([&] {
            kod = group ? GoodsCatalogue::addGroup(m_dm.db(), dialog->kod_top(), dialog->name())
                        : GoodsCatalogue::addGood(m_dm.db(), dialog->kod_top(), dialog->name());
        }))
        return;
    runCommand(this, [&] { reloadAt(kod, 0); });
}

void TfmSpravkaMaterial::editRow()
{
    const int row = currentItem();
    if (row < 0)
        return;
    const Dataset &rows = m_model->dataset();
    const qint64 kod = rows.integer(row, u"KOD");
    // Only a group hands its own KOD as the last load argument; a good hands 0.
    const bool group = kind(rows, row) == 1;
    TreeItemDialog *dialog = group ? m_fmAddEditGroupMaterial : m_fmAddEditMaterial;
    dialog->load(groups(), QStringLiteral("materialname"), rows.integer(row, u"KOD_TOP"), rows.text(row, u"MATERIALNAME"),
                 group ? kod : 0);
    // One save writes both the name and the parent, so renaming and moving under another group are
    // the same edit.
    if (!dialog->run([&] { GoodsCatalogue::edit(m_dm.db(), kod, dialog->kod_top(), dialog->name()); }))
        return;
    runCommand(this, [&] { reloadAt(kod, 0); });
}

void TfmSpravkaMaterial::removeRow()
{
    const int row = currentItem();
    if (row < 0 || !Prompt::confirmDelete(this))
        return;
    const qint64 kod = m_model->dataset().integer(row, u"KOD");
    // The delete runs under its own runCommand, and the list is reread in a second one only when
    // the delete succeeded.
    if (!runCommand(this, [&] { GoodsCatalogue::remove(m_dm.db(), kod); }))
        return;
    runCommand(this, [&] { reload(); });
}

void TfmSpravkaMaterial::printList()
{
    GoodsListDocument::print(m_dm);
}

// The tab is a second window over the same data module as the long-lived instance, which is given
// to wrap.
TfmMDIMaterial::TfmMDIMaterial(TfmSpravkaMaterial &fmSpravkaMaterial)
    : TfmSpravkaMaterial(fmSpravkaMaterial.dm())
{
    setObjectName("fmMDIMaterial");
    wrap(&fmSpravkaMaterial);
}
