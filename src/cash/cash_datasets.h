#pragma once

#include "core/data_module.h"

// The cash desk's datasets: the cash rows of a client, a day and a period, and the cash orders.
QList<DatasetDef> cashDatasets();
