/*
 * Shows, in a read-only table, the promotions that dbInfoAction returns for one service at one
 * date and time. After each load, the model's reset resizes every column except the stretched name
 * to fit its contents. showFor opens the dialog modally only when the query inside runCommand
 * succeeded.
 */
#include "catalogues/ui/info_action_dialog.h"

#include "core/data_module.h"
#include "core/date_time.h"
#include "core/db/dataset_model.h"
#include "core/ui/dialog_frame.h"
#include "core/ui/run_command.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

TfmInfoAction::TfmInfoAction(TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_rows(new DatasetModel(this))
{
    setObjectName("fmInfoAction");
    plainTitleBar(this);
    m_rows->setColumns({{"ActionName", QStringLiteral("Название акции")},
                        {"ActionDataBegin", QStringLiteral("Дата начала")},
                        {"ActionDataEnd", QStringLiteral("Дата окончания")},
                        {"ActionTimeBegin", QStringLiteral("Время начала")},
                        {"ActionTimeEnd", QStringLiteral("Время окончания")},
                        {"ActionPr", QStringLiteral("Скидка %")}});
    auto *grid = new QTableView(this);
    grid->setObjectName("grid");
    grid->setModel(m_rows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The columns are sized on each model reset rather than once in the constructor, because their
    // contents are only known after showFor loads them.
    connect(m_rows, &QAbstractItemModel::modelReset, grid, [grid] {
        for (int c = 1; c < 6; ++c)
            grid->resizeColumnToContents(c);
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addWidget(dialogButtons(this, QStringLiteral("Закрыть")));
    resize(720, 280);
}

void TfmInfoAction::showFor(qint64 kod_sservice, const QDateTime &dt)
{
    setWindowTitle(QStringLiteral("Действующие услугу на ") + dt.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    // The query gets the date and the time of day as separate parameters, the time passed through
    // DateTime::timeValue; exec runs only when runCommand returns true.
    if (runCommand(parentWidget(), [&] {
            m_rows->setDataset(m_dm.open(QStringLiteral("dbInfoAction"), {{"kod_sservice", kod_sservice},
                                                                           {"dt", dt.date()},
                                                                           {"tm", DateTime::timeValue(dt.time())}}));
        }))
        exec();
}
