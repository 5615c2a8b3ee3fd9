#include "cash/cash_datasets.h"
#include "core/data_module.h"
#include "support/test_datasets.h"

// The order is the program's (registerSubsystemDatasets).
static const TestDatasets::Linked linked(4, [] {
    TDM::addDefinitions(cashDatasets());
});
