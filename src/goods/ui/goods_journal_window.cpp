/*
 * Builds the goods movement journal as a tab widget with two journal pages. One page lists
 * receipts and the other lists write-offs, each filtered by a period chosen on the page. The
 * window owns no dialogs: it borrows the receipt and write-off dialogs by reference. For each
 * command it fills the dialog from the current grid row or with defaults, then runs it with a save
 * callback into GoodsMovement. After a successful save the page moves its cursor to the saved key.
 * Deletions ask for confirmation first and go through runCommand. Both currentKod and moveTo rely
 * on each grid being keyed by "kod".
 */
#include "goods/ui/goods_journal_window.h"

#include "core/counters.h"
#include "core/ui/command_panel.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/number_notice.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "core/ui/window_memory.h"
#include "goods/goods_movement.h"
#include "goods/ui/receipt_dialog.h"
#include "goods/ui/write_off_dialog.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// The dataset name is kept for datasetName(). JournalWindow is given Dates::Period, so params()
// has a period to pass.
GoodsMovementPage::GoodsMovementPage(TDM &dm, QString dataset, const QList<DatasetModelColumn> &columns,
                                     QWidget *parent)
    : JournalWindow(dm, Dates::Period, parent)
    , m_dataset(std::move(dataset))
{
    setColumns(columns);
    setKeyField(QStringLiteral("kod"));
    // printJournal is overridden to do nothing, so the print command is hidden rather than left as
    // a button with no effect.
    commands()->hide("print");
    // Orders write goods off as well, and the catalogue renames goods.
    reloadOnChangesOf({"UMATERIAL", "ZMATERIAL", "SMATERIAL"});
}

DatasetParams GoodsMovementPage::params() const
{
    // The page's period is the only parameter. The dataset name alone decides which query runs.
    return period();
}

qint64 GoodsMovementPage::currentKod() const
{
    // A grid with no current row gives a negative row. Then 0 is returned, and every caller here
    // treats 0 as "nothing selected" and stops.
    const int row = grid()->currentRow();
    return row < 0 ? 0 : rows()->value(row, u"kod").toLongLong();
}

void GoodsMovementPage::moveTo(qint64 kod)
{
    // If the key is not among the loaded rows, for example because the saved date lies outside the
    // period shown, the cursor stays where it was.
    if (const int row = grid()->findKey(kod); row >= 0)
        grid()->setCurrentRow(row);
}

TfmZurnalMaterial::TfmZurnalMaterial(TDM &dm, TfmAddEditZurnalMaterial &receiptDialog,
                                     TfmAddEditZurnalMAterialSpisanie &writeOffDialog, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_receiptDialog(receiptDialog)
    , m_writeOffDialog(writeOffDialog)
    , m_pages(new QTabWidget(this))
{
    setObjectName("fmZurnalMaterial");
    setWindowTitle(QStringLiteral("Журнал учета движения товаров"));
    m_pages->setObjectName("pages");
    // The receipts page also shows "cntspisanie", the count already written off. The write-off
    // page reads its good name from the upper-case "MATERIALNAME" column, the same spelling
    // editWriteOff uses.
    m_receipts = new GoodsMovementPage(dm, QStringLiteral("dbUMaterial"),
                                       {{"num", QStringLiteral("Номер")},
                                        {"dt", QStringLiteral("Дата создания")},
                                        {"materialname", QStringLiteral("Имя товара")},
                                        {"materialcount", QStringLiteral("Количество")},
                                        {"materialprice", QStringLiteral("Цена закупки")},
                                        {"price", QStringLiteral("Цена продажи")},
                                        {"fio", QStringLiteral("Ф.И.О")},
                                        {"prim", QStringLiteral("Примечание")},
                                        {"cntspisanie", QStringLiteral("Списано(кол-во)")}},
                                       m_pages);
    m_receipts->setObjectName("receipts");
    m_writeOffs = new GoodsMovementPage(dm, QStringLiteral("dbSMaterial"),
                                        {{"num", QStringLiteral("Номер накл:")},
                                         {"dt", QStringLiteral("Дата создания")},
                                         {"MATERIALNAME", QStringLiteral("Имя товара")},
                                         {"materialcount", QStringLiteral("Количество")},
                                         {"materialprice", QStringLiteral("Цена закупки")},
                                         {"price", QStringLiteral("Цена продажи")},
                                         {"fio", QStringLiteral("Ф.И.О")},
                                         {"prim", QStringLiteral("Примечание")}},
                                        m_pages);
    m_writeOffs->setObjectName("writeOffs");
    m_pages->addTab(m_receipts, QStringLiteral("Поступление товаров"));
    m_pages->addTab(m_writeOffs, QStringLiteral("Списание товаров"));
    m_pages->tabBar()->setObjectName("pageTabs");
    WindowMemory::keepFilter(m_pages->tabBar());
    // Each page gets its own add, edit and remove commands, bound to the slots that work on that
    // page's dataset.
    addCommands(m_receipts, [this] { addReceipt(); }, [this] { editReceipt(); }, [this] { removeReceipt(); });
    addCommands(m_writeOffs, [this] { addWriteOff(); }, [this] { editWriteOff(); }, [this] { removeWriteOff(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

void TfmZurnalMaterial::addCommands(GoodsMovementPage *page, const std::function<void()> &add,
                                    const std::function<void()> &edit, const std::function<void()> &remove)
{
    CommandPanel *commands = page->commands();
    // Each command is placed on the panel with reference to the existing "refresh" command.
    commands->add({QStringLiteral("Добавить"), "add", nullptr, add}, "refresh");
    commands->add({QStringLiteral("Редактировать"), "edit", nullptr, edit}, "refresh");
    commands->add({QStringLiteral("Удалить"), "remove", nullptr, remove}, "refresh");
    // A double-click runs "edit" through the panel rather than calling the slot, so it takes the
    // same path as the button.
    connect(page->grid(), &QAbstractItemView::doubleClicked, this, [commands] { commands->run("edit"); });
}

void TfmZurnalMaterial::addReceipt()
{
    ReceiptData r;
    // The proposed number is stored both as num and as proposed. This lets the save tell whether
    // the user kept the number that was offered.
    r.num = r.proposed = Counters::propose(m_dm.db(), Counter::GoodsReceipt);
    r.dt = QDate::currentDate();
    m_receiptDialog.load(r, {});
    qint64 kod = 0;
    // The dialog calls the save callback itself. When it returns false, because of a cancel or a
    // failed save, nothing else happens. kod is captured by reference, so it holds the new key
    // only after the callback has run.
    if (!m_receiptDialog.run([&] { kod = GoodsMovement::addReceipt(m_dm.db(), m_receiptDialog.receipt()); }))
        return;
    m_receipts->moveTo(kod);
    // NumberNotice::tell gets the number typed in the dialog and the number actually stored under
    // the new key. The message names both, for example 15 asked and 16 stored.
    runCommand(this, [&] {
        NumberNotice::tell(this, m_receiptDialog.receipt().num, GoodsMovement::receiptNumber(m_dm.db(), kod),
                           QStringLiteral("Номер накладной %1 уже занят, приход сохранён под номером %2."));
    });
}

void TfmZurnalMaterial::editReceipt()
{
    const qint64 kod = m_receipts->currentKod();
    if (kod == 0)
        return;
    // The edit is filled from the row the grid last loaded, not from a fresh database read.
    const Dataset &rows = m_receipts->rows()->dataset();
    const int row = m_receipts->grid()->currentRow();
    ReceiptData r;
    r.num = rows.integer(row, u"num");
    r.dt = rows.date(row, u"dt");
    r.kod_smaterial = rows.integer(row, u"kod_smaterial");
    r.materialkod = rows.text(row, u"materialkod");
    r.MATERIALSHTR = rows.text(row, u"matrialshtr");
    r.MATERIALARTIC = rows.text(row, u"materialartic");
    r.materialprice = rows.money(row, u"materialprice");
    r.price = rows.money(row, u"price");
    r.materialcount = rows.integer(row, u"materialcount");
    r.fio = rows.text(row, u"fio");
    r.prim = rows.text(row, u"prim");
    // ReceiptData carries only the good's key, so the good's name is passed separately for
    // display.
    m_receiptDialog.load(r, rows.text(row, u"materialname"));
    if (m_receiptDialog.run([&] { GoodsMovement::editReceipt(m_dm.db(), kod, m_receiptDialog.receipt()); }))
        m_receipts->moveTo(kod);
}

void TfmZurnalMaterial::removeReceipt()
{
    const qint64 kod = m_receipts->currentKod();
    // The confirmation prompt appears only when a row is selected, because a zero kod
    // short-circuits first.
    if (kod == 0 || !Prompt::confirmDelete(this))
        return;
    runCommand(this, [&] { GoodsMovement::removeReceipt(m_dm.db(), kod); });
}

void TfmZurnalMaterial::addWriteOff()
{
    WriteOffData w;
    w.dt = QDate::currentDate();
    // A write-off key of 0 marks the write-off as new. That keeps the batch choice enabled and
    // leaves the count without an own-pieces allowance.
    m_writeOffDialog.load(0, w, {});
    qint64 kod = 0;
    if (m_writeOffDialog.run([&] { kod = GoodsMovement::addWriteOff(m_dm.db(), m_writeOffDialog.writeOff()); }))
        m_writeOffs->moveTo(kod);
}

void TfmZurnalMaterial::editWriteOff()
{
    const qint64 kod = m_writeOffs->currentKod();
    if (kod == 0)
        return;
    const Dataset &rows = m_writeOffs->rows()->dataset();
    const int row = m_writeOffs->grid()->currentRow();
    // The braced fields follow WriteOffData's order: date, batch key, count, person and note. This
    // is the same order writeOff() returns.
    const WriteOffData w{rows.date(row, u"dt"), rows.integer(row, u"kod_umaterial"), rows.integer(row, u"materialcount"),
                         rows.text(row, u"fio"), rows.text(row, u"prim")};
    // Passing the real key locks the batch in the dialog and lets the count take back this
    // write-off's own pieces.
    m_writeOffDialog.load(kod, w, rows.text(row, u"MATERIALNAME"));
    if (m_writeOffDialog.run([&] { GoodsMovement::editWriteOff(m_dm.db(), kod, m_writeOffDialog.writeOff()); }))
        m_writeOffs->moveTo(kod);
}

void TfmZurnalMaterial::removeWriteOff()
{
    const qint64 kod = m_writeOffs->currentKod();
    if (kod == 0 || !Prompt::confirmDelete(this))
        return;
    runCommand(this, [&] { GoodsMovement::removeWriteOff(m_dm.db(), kod); });
}
