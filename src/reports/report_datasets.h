#pragma once

#include "core/data_module.h"

// The datasets of the management reports.
QList<DatasetDef> reportDatasets();
