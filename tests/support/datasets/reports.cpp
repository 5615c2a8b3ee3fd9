#include "reports/report_datasets.h"
#include "core/data_module.h"
#include "support/test_datasets.h"

// The order is the program's (registerSubsystemDatasets).
static const TestDatasets::Linked linked(6, [] {
    TDM::addDefinitions(reportDatasets());
});
