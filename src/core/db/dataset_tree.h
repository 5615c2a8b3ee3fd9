#pragma once

#include "core/db/dataset.h"

#include <QStringView>

// The parent of each row of a catalogue tree (services, goods), as a row
// index, -1 at the top level. A row goes under the first row whose key its
// parent field names; -1, an empty parent or a parent not listed puts it at
// the top level, and so does a chain of parents that comes back to the row
// itself (the rest of the ring stays below it).
QList<int> treeParents(const Dataset &rows, QStringView keyField, QStringView parentField);

// The rows of a catalogue tree (services, goods) in the order its directory
// window shows them: each top-level row followed by the rows below it,
// depth first, siblings in dataset order, parents as treeParents gives them.
Dataset inTreeOrder(const Dataset &rows, QStringView keyField, QStringView parentField);
