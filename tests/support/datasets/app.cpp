#include "app/subsystems.h"
#include "support/test_datasets.h"

// A test of the program as a whole knows every dataset the program does.
static const TestDatasets::Linked linked(0, registerSubsystemDatasets);
