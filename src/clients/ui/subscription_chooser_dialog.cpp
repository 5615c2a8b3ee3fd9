/*
 * Shows a client's subscriptions in a list dialog with fixed columns. choose loads the
 * dbAbonementCount query for a client and day, keeps only rows with visits left, preselects the
 * last row and returns the kod of the row accepted. A double-click accepts just as OK does.
 */
#include "clients/ui/subscription_chooser_dialog.h"

#include "core/data_module.h"
#include "core/db/dataset_model.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/flat_list_view.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QVBoxLayout>

TfmComboAbonement::TfmComboAbonement(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_rows(new DatasetModel(this))
    , m_list(new FlatListView(m_rows, this))
{
    setObjectName("fmComboAbonement");
    setWindowTitle(QStringLiteral("Выберите абонемент"));
    plainTitleBar(this);
    m_rows->setColumns({{"abonementnomer", QStringLiteral("№")},
                        {"AbonementName", QStringLiteral("Абонемент")},
                        {"abonementdata", QStringLiteral("Продан")},
                        {"abonementdatestart", QStringLiteral("С")},
                        {"abonementdateend", QStringLiteral("По")},
                        {"abonementcount", QStringLiteral("Посещений")},
                        {"FreeCount", QStringLiteral("Осталось")}});
    m_list->setObjectName("subscription");
    m_list->setKeyField(QStringLiteral("kod"));
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(dialogButtons(this, QStringLiteral("ОК"), QStringLiteral("Отмена")));
    resize(640, 260);
}

std::optional<qint64> TfmComboAbonement::choose(qint64 kod_client, const QDate &dt)
{
    Dataset held = m_dm.open(QStringLiteral("dbAbonementCount"), {{"dt", dt}, {"kod_sclient", kod_client}});
    const int free = held.requireIndex(u"FreeCount");
    // Rows whose FreeCount is zero or negative are dropped before the model gets them, so a
    // used-up subscription is never offered: FreeCount 0 goes, 1 stays.
    held.rows.removeIf([free](const QVariantList &row) { return row[free].toLongLong() <= 0; });
    m_rows->setDataset(std::move(held));
    // With nothing left the dialog is never shown.
    if (m_rows->rowCount() == 0)
        return std::nullopt;
    // The last row is preselected, so pressing OK at once takes it.
    m_list->setCurrentRow(m_rows->rowCount() - 1);
    // A row must still be current after acceptance; otherwise nothing is returned.
    if (exec() != QDialog::Accepted || m_list->currentRow() < 0)
        return std::nullopt;
    // The kod is read from the model's dataset by row, not from a displayed column.
    return m_rows->dataset().integer(m_list->currentRow(), u"kod");
}
