#include "core/ui/directory_tree_view.h"

#include "core/ui/directory_tree_model.h"

#include <QHeaderView>

#include <algorithm>

DirectoryTreeView::DirectoryTreeView(DirectoryTreeModel *model, QWidget *parent)
    : QTreeView(parent)
    , m_model(model)
{
    setModel(model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignCenter);
    connect(model, &QAbstractItemModel::modelReset, this, &DirectoryTreeView::settle);
    settle();
}

void DirectoryTreeView::settle()
{
    const QList<DirectoryColumn> &columns = m_model->columns();
    for (int c = 0; c < columns.size(); ++c)
        setColumnHidden(c, !columns[c].visible);
    setTreePosition(m_model->treeColumn());
    expandAll();
    // Every figure gets a little air on both sides of its column.
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].visible) {
            resizeColumnToContents(c);
            setColumnWidth(c, columnWidth(c) + 16);
        }
    // Names read better with room to spare than cut at the edge of the text.
    const int tree = m_model->treeColumn();
    setColumnWidth(tree, std::max(columnWidth(tree) + 24, 260));
    if (!currentIndex().isValid() && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, tree));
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

int DirectoryTreeView::findRow(const std::function<bool(int datasetRow)> &matches) const
{
    for (int row : m_model->treeOrder())
        if (matches(row))
            return row;
    return -1;
}
