#include "orders/reminders.h"
#include "core/data_module.h"
#include "support/test_datasets.h"

// The order is the program's (registerSubsystemDatasets).
static const TestDatasets::Linked linked(7, [] {
    TDM::addDefinitions(Reminders::reminderDatasets());
});
