/*
 * Lists the masters on shift on a day from dbSmena and takes the selected one off that shift.
 * accept first counts the master's orders on the shift. With none, it asks the usual delete
 * confirmation. With some, it asks ordersLeaveQuestion, which states the count with the matching
 * Russian plural. MastersOnShift::remove runs only after a yes, and the dialog closes only if the
 * removal succeeds. takeMasterOffShift checks both journal rights and loads the day before showing
 * the dialog.
 */
#include "orders/ui/delete_master_dialog.h"

#include "core/data_module.h"
#include "core/db/dataset_model.h"
#include "core/rights.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/prompt.h"
#include "core/ui/require_right.h"
#include "core/ui/run_command.h"
#include "orders/masters_on_shift.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QVBoxLayout>

TfmDeleteMaster::TfmDeleteMaster(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_rows(new DatasetModel(this))
    , m_grid(new FlatListView(m_rows, this))
{
    setObjectName("fmDeleteMaster");
    setWindowTitle(QStringLiteral("Мастера в смене"));
    plainTitleBar(this);
    m_rows->setColumns({{"WORKNAME", QStringLiteral("Ф.И.О мастера")}});
    m_grid->setObjectName("grid");
    // Rows are keyed by Kod, the shift record that accept reads and passes on for counting and
    // removal.
    m_grid->setKeyField(QStringLiteral("Kod"));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(dialogButtons(this, QStringLiteral("Удалить"), QStringLiteral("Закрыть")));
    resize(360, 320);
}

void TfmDeleteMaster::load(const QDate &day)
{
    m_rows->setDataset(m_dm.open(QStringLiteral("dbSmena"), {{"smenaday", day}}));
    // The first master is preselected so «Удалить» works at once; an empty day leaves no current
    // row, and accept then does nothing.
    if (m_rows->rowCount() > 0)
        m_grid->setCurrentRow(0);
}

QString TfmDeleteMaster::ordersLeaveQuestion(int orders)
{
    // The plural depends on the last two digits: 11–14 and endings 0 or 5–9 take «заказов», ending
    // 1 takes «заказ», and endings 2–4 take «заказа». Examples: 21 has units 1, giving «21 заказ»;
    // 12 has tens 12, giving «12 заказов»; 23 gives «23 заказа».
    const int tens = orders % 100, units = orders % 10;
    const char *word = (tens >= 11 && tens <= 14) || units == 0 || units >= 5 ? "заказов"
                       : units == 1                                           ? "заказ"
                                                                              : "заказа";
    return QStringLiteral("У мастера на этот день %1 %2. Со страницы журнала они исчезнут и вернутся,"
                          " когда мастер снова будет поставлен на смену.\nСнять мастера со смены?")
        .arg(orders)
        .arg(QString::fromUtf8(word));
}

void TfmDeleteMaster::accept()
{
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    const qint64 kod = m_rows->value(row, u"Kod").toLongLong();
    // Orders vanishing from the page without a word look lost: the user is
    // told how many go before agreeing.
    int orders = 0;
    // If the count fails, nothing is removed, so the user is never asked with a missing or wrong
    // number.
    if (!runCommand(this, [&] { orders = MastersOnShift::ordersOnShift(m_dm.db(), kod); }))
        return;
    if (!(orders > 0 ? Prompt::confirm(this, ordersLeaveQuestion(orders)) : Prompt::confirmDelete(this)))
        return;
    // If the removal fails the dialog stays open, with the master still listed.
    if (runCommand(this, [&] { MastersOnShift::remove(m_dm.db(), kod); }))
        QDialog::accept();
}

bool takeMasterOffShift(QWidget *parent, TDM &dm, const MainRights &rights, const QDate &day)
{
    if (!requireRight(rights.ZurnalZakazovPrava && rights.ZurnalZakazovPravaDeleteMaster, parent))
        return false;
    TfmDeleteMaster dialog(dm, parent);
    // Loading runs under runCommand, so a failed query returns false without showing an empty
    // dialog.
    if (!runCommand(parent, [&] { dialog.load(day); }))
        return false;
    return dialog.exec() == QDialog::Accepted;
}
