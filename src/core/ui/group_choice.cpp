/*
 * Fills a combo box with the possible parents of a group: a top-level entry keyed -1, then the
 * groups in tree order, each indented four spaces per level of depth, leaving out the edited group
 * and everything under it.
 */
#include "core/ui/group_choice.h"

#include "core/db/dataset.h"
#include "core/ui/directory_tree_model.h"

namespace {

// How much of a group's name the list shows.
constexpr int NameLength = 50;

} // namespace

GroupChoice::GroupChoice(QWidget *parent)
    : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(30);
}

void GroupChoice::setGroups(const Dataset &groups, const QString &nameField, qint64 editedGroup)
{
    clear();
    addItem(QStringLiteral("Вне группы"), qint64(-1));
    DirectoryTreeModel tree(QStringLiteral("kod"), QStringLiteral("kod_top"));
    tree.setDataset(groups);
    // The edited group's subgroups follow it directly in tree order, so every row deeper than
    // skipDepth is skipped until a row at or above that depth ends the skip.
    int skipDepth = -1;   // while inside the edited group's subtree
    for (int row : tree.treeOrder()) {
        int depth = 0;
        for (QModelIndex up = tree.parent(tree.indexOfRow(row)); up.isValid(); up = tree.parent(up))
            ++depth;
        if (skipDepth >= 0 && depth > skipDepth)
            continue;
        skipDepth = -1;
        const qint64 kod = groups.integer(row, u"kod");
        // With editedGroup 0 no row is left out.
        if (editedGroup != 0 && kod == editedGroup) {
            skipDepth = depth;
            continue;
        }
        const QString name = groups.text(row, nameField).left(NameLength);
        addItem(QString(depth * 4, QLatin1Char(' ')) + name, kod);
    }
}

qint64 GroupChoice::kod_top() const
{
    return currentData().toLongLong();
}

void GroupChoice::setKodTop(qint64 kod_top)
{
    const int index = findData(kod_top);
    // findData gives -1 for a key not listed, so index 0, the top-level entry, is chosen.
    setCurrentIndex(index < 0 ? 0 : index);
}
