/*
 * Lists promotions with their services beneath them, filtered by three day-state boxes, and adds,
 * edits and deletes them through TfmAddEditAction and Promotions. Every reload goes through
 * reloadAt, which reads dbAction, drops the rows the boxes exclude and reselects a promotion by
 * its key. currentAction maps a service row to its promotion, so the cursor, edit and delete all
 * work on the promotion. The same clock decides both this filter and the colours drawn by
 * PromotionTreeModel, so a promotion is listed and coloured by one notion of today.
 */
#include "catalogues/ui/promotion_directory_window.h"

#include "catalogues/promotions.h"
#include "catalogues/ui/promotion_dialog.h"
#include "catalogues/ui/promotion_tree_model.h"
#include "core/data_module.h"
#include "core/db/database.h"
#include "core/directories/program_params.h"
#include "core/ui/directory_tree_view.h"
#include "core/ui/prompt.h"
#include "core/ui/run_command.h"
#include "core/ui/window_memory.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace {

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;
// Service rows are told apart by this kod, while promotion rows carry kod_top -1; reloadAt,
// editRow and removeRow test both values.
constexpr qint64 ServiceRow = -2;   // kod of a service row; its kod_top is the promotion

// Every filter starts checked, so a fresh window lists promotions in all three states until a box
// is cleared.
QCheckBox *filterBox(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(true);
    return box;
}

} // namespace

TfmSpravkaAction::TfmSpravkaAction(TDM &dm, TfmSpravkaUslug &services, QWidget *parent)
    : DirectoryWindow(parent)
    , m_dm(dm)
    , m_services(services)
    , m_planned(filterBox(QStringLiteral("Планируемые"), "planned", this))
    , m_active(filterBox(QStringLiteral("Действующие"), "active", this))
    , m_ended(filterBox(QStringLiteral("Закончившиеся"), "ended", this))
    , m_model(new PromotionTreeModel([this] { return clock(); }, this))
    , m_tree(new DirectoryTreeView(m_model, this))
    , m_dialog(new TfmAddEditAction(services, this))
{
    // A change to either table rereads the tree, since promotions and their service rows are
    // listed together.
    reloadOnChangesOf(dm.db(), {"SACTION", "SSERVICE"});
    setObjectName("fmSpravkaAction");
    setWindowTitle(QStringLiteral("Справочник акций"));
    // The hidden columns kod, kod_top, kod_sservice and candiscount are read by currentAction,
    // editRow, removeRow and the model's strike-out, so they must stay in the list even though
    // they are not shown.
    m_model->setColumns({{"actionname", QStringLiteral("Название")},
                         {"actiondatabegin_str", QStringLiteral("Дата начала"), true, Centre},
                         {"actiondataend_str", QStringLiteral("Дата окончания"), true, Centre},
                         {"actiontimebegin_str", QStringLiteral("Время начала"), true, Centre},
                         {"actiontimeend_str", QStringLiteral("Время окончания"), true, Centre},
                         {"actionpr_str", QStringLiteral("Скидка %"), true, Right},
                         {"kod", {}, false},
                         {"kod_top", {}, false},
                         {"kod_sservice", {}, false},
                         {"candiscount", {}, false}});
    m_tree->setObjectName("tree");
    connect(m_tree, &QAbstractItemView::doubleClicked, this, &TfmSpravkaAction::edit);

    auto *filters = new QWidget(this);
    auto *row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox *box : {m_planned, m_active, m_ended}) {
        row->addWidget(box);
        // A toggle rereads the dataset rather than hiding rows in the view, because filtering
        // happens only inside reloadAt.
        connect(box, &QCheckBox::toggled, this, [this] { runCommand(this, [this] { reload(); }); });
        WindowMemory::keepFilter(box);
    }
    row->addStretch();
    setTopPanel(filters);
    setView(m_tree);
    withoutPrint();
}

qint64 TfmSpravkaAction::currentAction() const
{
    const int row = m_tree->currentRow();
    if (row < 0)
        return 0;
    const Dataset &rows = m_model->dataset();
    // A service row (kod -2) answers with its parent's key, so selecting a service and editing
    // opens its whole promotion; a promotion row answers with its own kod.
    return rows.integer(row, u"kod") == ServiceRow ? rows.integer(row, u"kod_top") : rows.integer(row, u"kod");
}

void TfmSpravkaAction::reload()
{
    reloadAt(currentAction());
}

void TfmSpravkaAction::reloadAt(qint64 kod_action)
{
    Dataset rows = m_dm.open(QStringLiteral("dbAction"));
    // A service row carries the days of its promotion, so both go together.
    const bool anyBox = m_planned->isChecked() || m_active->isChecked() || m_ended->isChecked();
    // With no box checked the filter is skipped and every row stays, rather than none.
    if (anyBox) {
        const QDate today = clock().date();
        const int begin = rows.requireIndex(u"actiondatabegin");
        const int end = rows.requireIndex(u"actiondataend");
        QList<QVariantList> shown;
        for (int r = 0; r < rows.rowCount(); ++r) {
            // State is judged by whole days against today: with today as day 10, a row beginning
            // on day 12 is planned, one ending on day 5 is ended, and one spanning days 1 to 15 is
            // neither and counts as active.
            const bool planned = rows.date(r, begin) > today;
            const bool ended = rows.date(r, end) < today;
            if ((planned && m_planned->isChecked()) || (ended && m_ended->isChecked())
                || (!planned && !ended && m_active->isChecked()))
                shown.append(rows.rows.at(r));
        }
        // Only the row list is replaced, so the dataset keeps its columns and just loses the
        // excluded rows.
        rows.rows = shown;
    }
    m_model->setDataset(rows);
    const Dataset &listed = m_model->dataset();
    // Only a promotion row (kod_top -1) matches, so a service row is never selected here; if
    // nothing matches, e.g. the promotion was filtered out, no row is made current.
    const int found = m_tree->findRow([&](int r) {
        return listed.integer(r, u"kod") == kod_action && listed.integer(r, u"kod_top") == -1;
    });
    if (found >= 0)
        m_tree->setCurrentRow(found);
}

void TfmSpravkaAction::addRow()
{
    const QDate today = clock().date();
    const ProgramParams params = ProgramParamsStore::read(m_dm.db());
    PromotionData fresh;
    fresh.ActionDataBegin = today;
    fresh.ActionDataEnd = today;
    // A new promotion runs through the salon's working hours.
    fresh.ActionTimeBegin = QTime(0, 0).secsTo(params.TIMESTART);
    // Times are kept as seconds since midnight, the unit the model compares against: a TIMEEND of
    // 20:00 becomes 72000.
    fresh.ActionTimeEnd = QTime(0, 0).secsTo(params.TIMEEND);
    m_dialog->load(fresh, {});
    qint64 kod_action = 0;
    // The save runs as run's callback, so kod_action is set only when it ran; a false result
    // returns without rereading.
    if (!m_dialog->run([&] { kod_action = Promotions::add(m_dm.db(), m_dialog->promotion()); }))
        return;
    // The new promotion's key reselects it after the reread.
    runCommand(this, [&] { reloadAt(kod_action); });
}

void TfmSpravkaAction::editRow()
{
    const qint64 kod_action = currentAction();
    if (kod_action == 0)
        return;
    const Dataset &rows = m_model->dataset();
    PromotionData p;
    QList<PromotionService> services;
    // One pass over the listed rows rebuilds the dialog's state: the promotion row fills p, and
    // each service row whose kod_top is this promotion adds one PromotionService.
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.integer(r, u"kod") == kod_action && rows.integer(r, u"kod_top") == -1) {
            p.ActionName = rows.text(r, u"actionname");
            p.ActionDataBegin = rows.date(r, u"actiondatabegin");
            p.ActionDataEnd = rows.date(r, u"actiondataend");
            p.ActionTimeBegin = rows.integer(r, u"actiontimebegin");
            p.ActionTimeEnd = rows.integer(r, u"actiontimeend");
            // The percent is read as an integer and widened to double for PromotionData.
            p.ActionPr = double(rows.integer(r, u"actionpr"));
        } else if (rows.integer(r, u"kod") == ServiceRow && rows.integer(r, u"kod_top") == kod_action) {
            services.append({rows.integer(r, u"kod_sservice"), rows.text(r, u"actionname"), rows.money(r, u"serviceprice")});
        }
    }
    m_dialog->load(p, services);
    if (!m_dialog->run([&] { Promotions::edit(m_dm.db(), kod_action, m_dialog->promotion()); }))
        return;
    runCommand(this, [&] { reloadAt(kod_action); });
}

void TfmSpravkaAction::removeRow()
{
    const int row = m_tree->currentRow();
    if (row < 0 || !Prompt::confirmDelete(this))
        return;
    const Dataset &rows = m_model->dataset();
    const qint64 kod_action = currentAction();
    // Kind and keys are taken before deleting, since the reread afterwards replaces the dataset
    // these rows belong to.
    const bool serviceRow = rows.integer(row, u"kod") == ServiceRow;
    const qint64 kod_sservice = rows.integer(row, u"kod_sservice");
    if (!runCommand(this, [&] {
            if (serviceRow)
                Promotions::removeService(m_dm.db(), kod_action, kod_sservice);
            else
                Promotions::remove(m_dm.db(), kod_action);
        }))
        return;
    // After a service is removed its promotion still exists and is reselected; after a whole
    // promotion is removed, 0 is passed, which matches no promotion row.
    runCommand(this, [&] { reloadAt(serviceRow ? kod_action : 0); });
}

// Built from the long-lived window's data module and service chooser.
TfmMDIAction::TfmMDIAction(TfmSpravkaAction &fmSpravkaAction)
    : TfmSpravkaAction(fmSpravkaAction.dm(), fmSpravkaAction.services())
{
    setObjectName("fmMDIAction");
    wrap(&fmSpravkaAction);
}
