#pragma once

#include "core/data_module.h"

// The goods movement journal's datasets: receipts and write-offs per delivery.
QList<DatasetDef> goodsMovementDatasets();
