#pragma once

#include "core/db/dataset.h"

#include <QAbstractItemModel>
#include <QList>
#include <QString>

// A column of a directory's tree or list: the dataset field it shows, its
// caption, whether it is shown and how its cells align (money and figures
// to the right). Hidden columns keep their place, so a caller may read a
// value by position as well as by field.
struct DirectoryColumn {
    QString field;
    QString caption;
    bool visible = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// The groups and leaves of a catalogue (services, goods) as a tree: each
// dataset row is a node under the row whose key its parent field names,
// with -1 meaning the top level. A row whose parent is not listed (its
// group deleted, or left out by a search) is shown at the top level; a
// chain of parents that comes back to where it started is cut at the row
// where the walk began, which then shows at the top.
//
// With check groups on, every node carries a check box in the first shown
// column, and a group's box acts on all the nodes below it: checking it
// checks them, and a group with some but not all of them checked shows the
// mixed state.
class DirectoryTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    DirectoryTreeModel(QString keyField, QString parentField, QObject *parent = nullptr);

    void setColumns(const QList<DirectoryColumn> &columns);
    const QList<DirectoryColumn> &columns() const { return m_columns; }
    // Rows whose `field` holds 1 are groups: shown in bold.
    void setGroupField(const QString &field) { m_groupField = field; }
    // Replaces the rows; every check box starts clear.
    void setDataset(Dataset dataset);
    const Dataset &dataset() const { return m_dataset; }

    void setCheckGroups(bool on);
    bool checkGroups() const { return m_checkGroups; }
    // The column that carries the tree and the check boxes: the first shown.
    int treeColumn() const;

    // The dataset row of a node, -1 for none; and back.
    int datasetRow(const QModelIndex &index) const;
    QModelIndex indexOfRow(int datasetRow, int column = 0) const;

    Qt::CheckState checkState(int datasetRow) const;
    void setCheckState(int datasetRow, Qt::CheckState state);
    // The rows of every node whose box is checked or mixed, walking the tree
    // from the top, each node before the nodes below it.
    QList<int> checkedRows() const;
    // Every row in the same walk.
    QList<int> treeOrder() const;
    // The given rows as a dataset of their own, with all the columns.
    Dataset rows(const QList<int> &datasetRows) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Node {
        int parent = -1;          // dataset row of the parent node, -1 at the top
        int position = 0;         // place among its siblings
        QList<int> children;      // dataset rows
        Qt::CheckState check = Qt::Unchecked;
    };

    void build();
    const QList<int> &childrenOf(int datasetRow) const;
    void walk(const QList<int> &rows, QList<int> &order) const;
    void setSubtree(int datasetRow, Qt::CheckState state);
    void updateAncestors(int datasetRow);
    void notifyCheck(int datasetRow);

    QString m_keyField;
    QString m_parentField;
    QString m_groupField;
    QList<DirectoryColumn> m_columns;
    QList<int> m_fields;   // dataset field of each column, -1 when absent
    Dataset m_dataset;
    QList<Node> m_nodes;   // one per dataset row
    QList<int> m_top;      // the top-level rows
    bool m_checkGroups = false;
};
