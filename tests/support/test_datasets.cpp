/*
 * Each Linked object adds its (rank, add) pair to a function-local static list, which is safe
 * during static initialization. addLinked then runs the pairs by rank.
 */
#include "support/test_datasets.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Filled while the test program starts, before main.
std::vector<std::pair<int, void (*)()>> &linked()
{
    static std::vector<std::pair<int, void (*)()>> all;
    return all;
}

} // namespace

namespace TestDatasets {

Linked::Linked(int rank, void (*add)())
{
    linked().emplace_back(rank, add);
}

void addLinked()
{
    // The copy is sorted, not the registry itself. A stable sort keeps equal ranks in registration
    // order.
    std::vector<std::pair<int, void (*)()>> inOrder = linked();
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[rank, add] : inOrder)
        add();
}

} // namespace TestDatasets
