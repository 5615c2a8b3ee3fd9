/*
 * Shows a DirectoryTreeModel as an expanded, read-only tree with single-row selection. After each
 * model reset, settle() hides columns, expands the tree and, until the user has sized the columns,
 * fits them to their contents; the tree column then takes the spare width on each resize. Widths
 * the user drags are saved through WindowMemory and restored at first show, and m_sizing tells the
 * view's own resizes from the user's.
 */
#include "core/ui/directory_tree_view.h"

#include "core/ui/directory_tree_model.h"
#include "core/ui/padded_delegate.h"
#include "core/ui/window_memory.h"

#include <QHeaderView>
#include <QScopedValueRollback>

#include <algorithm>

DirectoryTreeView::DirectoryTreeView(DirectoryTreeModel *model, QWidget *parent)
    : QTreeView(parent)
    , m_model(model)
{
    setModel(model);
    setItemDelegate(new PaddedDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignCenter);
    connect(model, &QAbstractItemModel::modelReset, this, &DirectoryTreeView::settle);
    connect(header(), &QHeaderView::sectionResized, this, &DirectoryTreeView::userSetColumns);
    connect(header(), &QHeaderView::sectionMoved, this, &DirectoryTreeView::userSetColumns);
    settle();
}

void DirectoryTreeView::userSetColumns()
{
    // Widths set by settle, fitTreeColumn or the restore also fire sectionResized; m_sizing keeps
    // those from counting as the user's.
    if (m_sizing)
        return;
    m_userSized = true;
    WindowMemory::saveColumns(header());
}

void DirectoryTreeView::settle()
{
    const QScopedValueRollback sizing(m_sizing, true);
    const QList<DirectoryColumn> &columns = m_model->columns();
    for (int c = 0; c < columns.size(); ++c)
        setColumnHidden(c, !columns[c].visible);
    setTreePosition(m_model->treeColumn());
    expandAll();
    if (!m_userSized) {
        // The delegate gives every figure its air on both sides of the column.
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].visible)
                setColumnWidth(c, PaddedDelegate::fittedWidth(*this, *header(), c));
        // This is the tree column's fitted width plus 8, but at least 220: a fitted 150 gives 220,
        // and a fitted 300 gives 308.
        m_treeWidth = std::max(columnWidth(m_model->treeColumn()) + 8, 220);
        fitTreeColumn();
    }
    // When the reset left no current index, the first top-level row becomes current, so the
    // keyboard has a place to start.
    if (!currentIndex().isValid() && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, m_model->treeColumn()));
}

void DirectoryTreeView::fitTreeColumn()
{
    if (m_userSized)
        return;
    const QScopedValueRollback sizing(m_sizing, true);
    // The names take whatever room the figures leave, and never less than they need.
    const int tree = m_model->treeColumn();
    int figures = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (c != tree && !isColumnHidden(c))
            figures += columnWidth(c);
    // For example, a 900-pixel viewport with figure columns of 120 and 80 gives the names 700; at
    // 400 the names keep m_treeWidth, and the view scrolls sideways.
    setColumnWidth(tree, std::max(m_treeWidth, viewport()->width() - figures));
}

void DirectoryTreeView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    fitTreeColumn();
}

void DirectoryTreeView::showEvent(QShowEvent *event)
{
    // The widths the user left last time come back when the tree first
    // shows: by then its window has its final name.
    if (!m_shown) {
        m_shown = true;
        const QScopedValueRollback sizing(m_sizing, true);
        // Once remembered widths come back, the view stops fitting columns for good.
        m_userSized = WindowMemory::restoreColumns(header());
    }
    QTreeView::showEvent(event);
}

int DirectoryTreeView::currentRow() const
{
    return m_model->datasetRow(currentIndex());
}

void DirectoryTreeView::setCurrentRow(int datasetRow)
{
    const QModelIndex index = m_model->indexOfRow(datasetRow, m_model->treeColumn());
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}

// Returns the first match in tree order, a parent before its children, or -1 when no row matches.
int DirectoryTreeView::findRow(const std::function<bool(int datasetRow)> &matches) const
{
    for (int row : m_model->treeOrder())
        if (matches(row))
            return row;
    return -1;
}
