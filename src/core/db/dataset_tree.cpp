#include "core/db/dataset_tree.h"

#include <QHash>

namespace {

void walk(const QList<QList<int>> &children, const QList<int> &siblings, QList<int> &order)
{
    for (int row : siblings) {
        order.append(row);
        walk(children, children[row], order);
    }
}

} // namespace

QList<int> treeParents(const Dataset &rows, QStringView keyField, QStringView parentField)
{
    const int count = rows.rowCount();
    if (count == 0)
        return {};
    const int key = rows.requireIndex(keyField);
    const int parentKey = rows.requireIndex(parentField);

    QHash<qint64, int> byKey;
    // Walking backwards leaves each key with its first row.
    for (int r = count - 1; r >= 0; --r)
        byKey.insert(rows.rows[r][key].toLongLong(), r);
    QList<int> parent(count, -1);
    for (int r = 0; r < count; ++r) {
        const QVariant top = rows.rows[r][parentKey];
        const int up = top.isNull() || top.toLongLong() == -1 ? -1 : byKey.value(top.toLongLong(), -1);
        parent[r] = up == r ? -1 : up;
    }
    // A chain that leads back to where it started has no way to the top:
    // its row goes there instead, the rest of the ring stays below it.
    for (int r = 0; r < count; ++r) {
        int up = parent[r];
        for (int steps = 0; up != -1 && steps <= count; ++steps) {
            if (up == r) {
                parent[r] = -1;
                break;
            }
            up = parent[up];
        }
    }
    return parent;
}

Dataset inTreeOrder(const Dataset &rows, QStringView keyField, QStringView parentField)
{
    const int count = rows.rowCount();
    if (count == 0)
        return rows;
    const QList<int> parent = treeParents(rows, keyField, parentField);
    QList<int> top;
    QList<QList<int>> children(count);
    for (int r = 0; r < count; ++r)
        (parent[r] == -1 ? top : children[parent[r]]).append(r);
    QList<int> order;
    order.reserve(count);
    walk(children, top, order);

    Dataset ordered;
    ordered.columns = rows.columns;
    ordered.rows.reserve(count);
    for (int r : order)
        ordered.rows.append(rows.rows[r]);
    return ordered;
}
