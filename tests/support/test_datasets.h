#pragma once

#include <initializer_list>

// The datasets a test's salon knows. The program adds every subsystem's at
// start; a test adds those of the subsystems it links: tavrenix_add_test
// links one small file of tests/support/datasets/ per subsystem, so a test
// of one subsystem reads its datasets without linking the others.
namespace TestDatasets {

// Kept by each file of tests/support/datasets/. `rank` puts the subsystems
// in the order the program adds them, which decides a name two share.
struct Linked {
    Linked(int rank, void (*add)());
};

// Adds the datasets of every subsystem linked; calling it again changes nothing.
void addLinked();

} // namespace TestDatasets
