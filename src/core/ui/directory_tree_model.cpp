/*
 * Serves a dataset as a Qt tree. build() turns the key and parent fields into one node per row,
 * holding its parent, its children and its place among its siblings. Every index carries its
 * dataset row as internal id, so index, parent and data read straight from those nodes. A new
 * column list or dataset resets the model and rebuilds. Check states live in the nodes; a change
 * spreads down the subtree, then up through the ancestors, and each changed cell is reported by
 * dataChanged.
 */
#include "core/ui/directory_tree_model.h"

#include "core/db/dataset_tree.h"

#include "core/db/dataset_model.h"

#include <QFont>
#include <QHash>

DirectoryTreeModel::DirectoryTreeModel(QString keyField, QString parentField, QObject *parent)
    : QAbstractItemModel(parent)
    , m_keyField(std::move(keyField))
    , m_parentField(std::move(parentField))
{
}

void DirectoryTreeModel::setColumns(const QList<DirectoryColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    build();
    endResetModel();
}

void DirectoryTreeModel::setDataset(Dataset dataset)
{
    beginResetModel();
    m_dataset = std::move(dataset);
    build();
    endResetModel();
}

void DirectoryTreeModel::setCheckGroups(bool on)
{
    // Switching is a reset because the check column's flags and data change for every row; all
    // boxes start clear.
    if (on == m_checkGroups)
        return;
    beginResetModel();
    m_checkGroups = on;
    for (Node &node : m_nodes)
        node.check = Qt::Unchecked;
    endResetModel();
}

int DirectoryTreeModel::treeColumn() const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].visible)
            return c;
    return 0;
}

void DirectoryTreeModel::build()
{
    m_fields.clear();
    for (const DirectoryColumn &c : m_columns)
        m_fields.append(m_dataset.indexOf(c.field));
    const int rowCount = m_dataset.rowCount();
    m_nodes = QList<Node>(rowCount);
    m_top.clear();
    if (rowCount == 0)
        return;

    const QList<int> parents = treeParents(m_dataset, m_keyField, m_parentField);
    for (int r = 0; r < rowCount; ++r)
        m_nodes[r].parent = parents[r];
    // Siblings keep dataset order, and position records each row's place so indexOfRow finds its
    // Qt row without searching: rows 0 and 2 under one group get positions 0 and 1.
    for (int r = 0; r < rowCount; ++r) {
        QList<int> &siblings = m_nodes[r].parent == -1 ? m_top : m_nodes[m_nodes[r].parent].children;
        m_nodes[r].position = int(siblings.size());
        siblings.append(r);
    }
}

const QList<int> &DirectoryTreeModel::childrenOf(int datasetRow) const
{
    return datasetRow < 0 ? m_top : m_nodes[datasetRow].children;
}

int DirectoryTreeModel::datasetRow(const QModelIndex &index) const
{
    return index.isValid() ? int(index.internalId()) : -1;
}

QModelIndex DirectoryTreeModel::indexOfRow(int datasetRow, int column) const
{
    if (datasetRow < 0 || datasetRow >= m_nodes.size())
        return {};
    return createIndex(m_nodes[datasetRow].position, column, quintptr(datasetRow));
}

QModelIndex DirectoryTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const QList<int> &children = childrenOf(datasetRow(parent));
    if (row < 0 || row >= children.size() || column < 0 || column >= m_columns.size())
        return {};
    // The internal id is the dataset row, not the position, so datasetRow() reads it back in one
    // step.
    return createIndex(row, column, quintptr(children[row]));
}

QModelIndex DirectoryTreeModel::parent(const QModelIndex &child) const
{
    const int row = datasetRow(child);
    // A top-level row has parent -1, which indexOfRow turns into the invalid root index.
    return row < 0 ? QModelIndex() : indexOfRow(m_nodes[row].parent);
}

int DirectoryTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(childrenOf(datasetRow(parent)).size());
}

int DirectoryTreeModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

QVariant DirectoryTreeModel::data(const QModelIndex &index, int role) const
{
    const int row = datasetRow(index);
    if (row < 0)
        return {};
    // value() turns a column past the field list into -1, the same as a missing field.
    const int field = m_fields.value(index.column(), -1);
    switch (role) {
    case Qt::DisplayRole:
        if (field < 0)
            return {};
        return DatasetModel::displayText(m_dataset.rows[row][field], m_dataset.columns[field].kind);
    case Qt::TextAlignmentRole:
        return int(m_columns[index.column()].alignment);
    case Qt::CheckStateRole:
        if (m_checkGroups && index.column() == treeColumn())
            return m_nodes[row].check;
        return {};
    case Qt::FontRole:
        // A row is a group only when its group field holds exactly 1; with no group field set,
        // nothing is bold.
        if (!m_groupField.isEmpty() && m_dataset.integer(row, m_groupField) == 1) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

bool DirectoryTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int row = datasetRow(index);
    if (row < 0 || role != Qt::CheckStateRole || !m_checkGroups || index.column() != treeColumn())
        return false;
    setCheckState(row, value.value<Qt::CheckState>());
    return true;
}

Qt::CheckState DirectoryTreeModel::checkState(int datasetRow) const
{
    return m_nodes.value(datasetRow).check;
}

void DirectoryTreeModel::setCheckState(int datasetRow, Qt::CheckState state)
{
    if (datasetRow < 0 || datasetRow >= m_nodes.size())
        return;
    // A click on a mixed box checks everything below it.
    setSubtree(datasetRow, state == Qt::Unchecked ? Qt::Unchecked : Qt::Checked);
    // The groups above are then recomputed from their children; a stored PartiallyChecked comes
    // only from that step.
    updateAncestors(datasetRow);
}

void DirectoryTreeModel::setSubtree(int datasetRow, Qt::CheckState state)
{
    // Each node of the subtree sends its own dataChanged, a parent before its children.
    m_nodes[datasetRow].check = state;
    notifyCheck(datasetRow);
    for (int child : m_nodes[datasetRow].children)
        setSubtree(child, state);
}

void DirectoryTreeModel::updateAncestors(int datasetRow)
{
    // The walk stops at the first group whose state is unchanged: the groups above it see the same
    // children's states, so they cannot change either.
    for (int up = m_nodes[datasetRow].parent; up != -1; up = m_nodes[up].parent) {
        int checked = 0;
        bool mixed = false;
        for (int child : m_nodes[up].children) {
            checked += m_nodes[child].check == Qt::Checked;
            mixed = mixed || m_nodes[child].check == Qt::PartiallyChecked;
        }
        const int count = int(m_nodes[up].children.size());
        // Three children Checked, Checked, Unchecked give 2 of 3, so mixed; all three Checked give
        // Checked; any mixed child makes the group mixed. count is never 0 here, because an
        // ancestor has at least the child it was reached from.
        const Qt::CheckState state = mixed || (checked > 0 && checked < count) ? Qt::PartiallyChecked
                                     : checked == count                        ? Qt::Checked
                                                                                : Qt::Unchecked;
        if (m_nodes[up].check == state)
            break;
        m_nodes[up].check = state;
        notifyCheck(up);
    }
}

void DirectoryTreeModel::notifyCheck(int datasetRow)
{
    // Only the tree column's cell is reported, since that is where data() shows the box.
    const QModelIndex cell = indexOfRow(datasetRow, treeColumn());
    Q_EMIT dataChanged(cell, cell, {Qt::CheckStateRole});
}

void DirectoryTreeModel::walk(const QList<int> &rows, QList<int> &order) const
{
    for (int row : rows) {
        order.append(row);
        walk(m_nodes[row].children, order);
    }
}

QList<int> DirectoryTreeModel::treeOrder() const
{
    QList<int> order;
    walk(m_top, order);
    return order;
}

QList<int> DirectoryTreeModel::checkedRows() const
{
    QList<int> checked;
    // Mixed groups are included, so a group with any checked node below it comes out ahead of
    // those nodes.
    for (int row : treeOrder())
        if (m_nodes[row].check != Qt::Unchecked)
            checked.append(row);
    return checked;
}

Dataset DirectoryTreeModel::rows(const QList<int> &datasetRows) const
{
    Dataset chosen;
    chosen.columns = m_dataset.columns;
    for (int row : datasetRows)
        chosen.rows.append(m_dataset.rows.at(row));
    return chosen;
}

QVariant DirectoryTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags DirectoryTreeModel::flags(const QModelIndex &index) const
{
    const int row = datasetRow(index);
    if (row < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // This flag lets the view know the node is a leaf without asking for its children.
    if (m_nodes[row].children.isEmpty())
        flags |= Qt::ItemNeverHasChildren;
    if (m_checkGroups && index.column() == treeColumn())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
