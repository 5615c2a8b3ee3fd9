/*
 * Registers the catalogue, goods, and money-and-time dataset definitions with the test datasets at
 * position 2, in that order.
 */
#include "catalogues/catalogue_datasets.h"
#include "catalogues/goods_datasets.h"
#include "catalogues/money_and_time_datasets.h"
#include "core/data_module.h"
#include "support/test_datasets.h"

// The order is the program's (registerSubsystemDatasets).
static const TestDatasets::Linked linked(2, [] {
    TDM::addDefinitions(catalogueDatasets());
    TDM::addDefinitions(goodsDatasets());
    TDM::addDefinitions(moneyAndTimeDatasets());
});
