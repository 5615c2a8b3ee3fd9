#pragma once

#include <QTreeView>

#include <functional>

class DirectoryTreeModel;

// The tree of a catalogue directory: read-only, one row at a time, the
// tree and its check boxes in the first shown column, hidden columns kept
// out of sight, and the whole tree unfolded whenever its rows are read.
// The columns fit the rows and the window until the user sets a width
// himself; from then on his widths stay, and come back in the next run.
class DirectoryTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit DirectoryTreeView(DirectoryTreeModel *model, QWidget *parent = nullptr);

    DirectoryTreeModel *treeModel() const { return m_model; }
    // The dataset row of the current node, -1 when there is none.
    int currentRow() const;
    void setCurrentRow(int datasetRow);
    // The first row for which `matches` holds, in the tree's order; -1 when none.
    int findRow(const std::function<bool(int datasetRow)> &matches) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void settle();
    void fitTreeColumn();
    void userSetColumns();

    DirectoryTreeModel *m_model;
    int m_treeWidth = 0;   // what the names need
    bool m_sizing = false;    // the widths being set here, not by the user
    bool m_userSized = false; // the user's widths stand; nothing is fitted
    bool m_shown = false;
};
