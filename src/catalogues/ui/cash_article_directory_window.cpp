/*
 * The directory of cash articles, split by a tab bar into income and expense. reload() fetches
 * dbArticle for the kind of the current tab. Add and edit open one shared dialog, save through
 * CashArticles inside the dialog's run, and then reload with the saved row selected. The MDI
 * subclass builds a second window on the same TDM and wraps the long-lived one.
 */
#include "catalogues/ui/cash_article_directory_window.h"

#include "catalogues/ui/cash_article_dialog.h"
#include "core/data_module.h"
#include "core/db/database.h"
#include "core/db/dataset_model.h"
#include "core/ui/flat_list_view.h"
#include "core/ui/run_command.h"
#include "core/ui/window_memory.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>

namespace {

// Index of the "Приход" tab, which is added first in the constructor.
constexpr int IncomeTab = 0;

} // namespace

TfmSpravkaArticle::TfmSpravkaArticle(TDM &dm, QWidget *parent)
    : DirectoryWindow(parent)
    , m_dm(dm)
    , m_kinds(new QTabBar(this))
    , m_rows(new DatasetModel(this))
    , m_grid(new FlatListView(m_rows, this))
    , m_dialog(new TfmAddEditArticle(this))
{
    // The list reloads whenever SARTICLE changes, including changes made from other windows.
    reloadOnChangesOf(dm.db(), {"SARTICLE"});
    setObjectName("fmSpravkaArticle");
    setWindowTitle(QStringLiteral("Справочник статей прихода/расхода операций по кассе"));
    m_kinds->setObjectName("kinds");
    m_kinds->addTab(QStringLiteral("Приход"));
    m_kinds->addTab(QStringLiteral("Расход"));
    m_kinds->setExpanding(false);
    m_kinds->setDrawBase(false);
    setTopPanel(m_kinds);
    WindowMemory::keepFilter(m_kinds);
    // Switching tabs reloads through runCommand, so a failed query is handled there instead of
    // escaping the signal.
    connect(m_kinds, &QTabBar::currentChanged, this, [this] { runCommand(this, [this] { reload(); }); });

    m_rows->setColumns({{"ArticleKod", QStringLiteral("Код")},
                        {"ArticleName", QStringLiteral("Название")},
                        {"ArticlePrim", QStringLiteral("Примечание")}});
    m_grid->setObjectName("grid");
    // Rows are found by Kod, which reloadAt relies on to reselect a saved article.
    m_grid->setKeyField(QStringLiteral("Kod"));
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TfmSpravkaArticle::edit);
    setView(m_grid);

    // The cash rows keep naming an article, so none is deleted from here.
    commands()->hide(QStringLiteral("delete"));
    withoutPrint();
}

bool TfmSpravkaArticle::income() const
{
    return m_kinds->currentIndex() == IncomeTab;
}

qint64 TfmSpravkaArticle::currentKod() const
{
    const int row = m_grid->currentRow();
    // With no current row, 0 is returned, and editRow takes 0 to mean there is nothing to edit.
    return row < 0 ? 0 : m_rows->value(row, u"Kod").toLongLong();
}

void TfmSpravkaArticle::reload()
{
    // The boolean from income() is the only parameter, so each tab shows just one kind.
    m_rows->setDataset(m_dm.open(QStringLiteral("dbArticle"), {{"articletype", income()}}));
}

void TfmSpravkaArticle::reloadAt(qint64 kod)
{
    reload();
    // The saved row is reselected only when it is still in the reloaded list, for example not
    // after a tab switch that hides it.
    if (const int row = m_grid->findKey(kod); row >= 0)
        m_grid->setCurrentRow(row);
}

void TfmSpravkaArticle::addRow()
{
    m_dialog->load({});
    // The kind is the tab's at the time of saving; the list stays on it.
    qint64 kod = 0;
    // kod is set inside run's callback, and a false run means the dialog was cancelled, so nothing
    // is reloaded.
    if (!m_dialog->run([&] { kod = CashArticles::add(m_dm.db(), income(), m_dialog->article()); }))
        return;
    runCommand(this, [&] { reloadAt(kod); });
}

void TfmSpravkaArticle::editRow()
{
    const qint64 kod = currentKod();
    if (kod == 0)
        return;
    const Dataset &rows = m_rows->dataset();
    const int row = m_grid->currentRow();
    // The dialog is filled from the grid's current row, not reread from the database.
    m_dialog->load({rows.text(row, u"ArticleKod"), rows.text(row, u"ArticleName"), rows.text(row, u"ArticlePrim")});
    if (!m_dialog->run([&] { CashArticles::edit(m_dm.db(), kod, m_dialog->article()); }))
        return;
    runCommand(this, [&] { reloadAt(kod); });
}

// Shares the TDM of the long-lived directory and wraps it.
TfmMDIArticle::TfmMDIArticle(TfmSpravkaArticle &fmSpravkaArticle)
    : TfmSpravkaArticle(fmSpravkaArticle.dm())
{
    setObjectName("fmMDIArticle");
    wrap(&fmSpravkaArticle);
}
