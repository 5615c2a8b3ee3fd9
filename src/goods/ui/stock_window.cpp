/*
 * A modal picker listing receipts with their received, written-off and remaining counts. choose()
 * reloads the receipts dataset every time before showing the window. After the window closes,
 * batch() and goodName() read the current row. The write-off dialog gets its batch through these
 * three calls.
 */
#include "goods/ui/stock_window.h"

#include "core/data_module.h"
#include "core/db/dataset_model.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/run_command.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

TfmSkladMaterial::TfmSkladMaterial(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_rows(new DatasetModel(this))
    , m_grid(new FlatListView(m_rows, this))
{
    setObjectName("fmSkladMaterial");
    setWindowTitle(QStringLiteral("Товыры на складе"));
    m_rows->setColumns({{"num", QStringLiteral("Номер")},
                        {"dt", QStringLiteral("Дата создания")},
                        {"materialname", QStringLiteral("Имя товара")},
                        {"materialcount", QStringLiteral("Поступление")},
                        {"cntspisanie", QStringLiteral("Списано")},
                        {"ostatok", QStringLiteral("Остаток")},
                        {"materialprice", QStringLiteral("Цена закупки")},
                        {"price", QStringLiteral("Цена продажи")},
                        {"fio", QStringLiteral("Ф.И.О")},
                        {"prim", QStringLiteral("Примечание")}});
    m_grid->setObjectName("grid");
    m_grid->setKeyField(QStringLiteral("kod"));
    // A double-click accepts the window, just as the "Выбрать" button does.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(dialogButtons(this, QStringLiteral("Выбрать"), QStringLiteral("Закрыть")));
    resize(1100, 500);
}

bool TfmSkladMaterial::choose()
{
    // If loading fails, the window is not shown and no batch counts as chosen.
    if (!runCommand(this, [this] { m_rows->setDataset(m_dm.open(QStringLiteral("dbUMaterial"))); }))
        return false;
    // Accepting with no row selected gives batch 0, which is treated as no choice.
    return exec() == QDialog::Accepted && batch() > 0;
}

qint64 TfmSkladMaterial::batch() const
{
    const int row = m_grid->currentRow();
    return row < 0 ? 0 : m_rows->value(row, u"kod").toLongLong();
}

QString TfmSkladMaterial::goodName() const
{
    const int row = m_grid->currentRow();
    return row < 0 ? QString() : m_rows->value(row, u"materialname").toString();
}
