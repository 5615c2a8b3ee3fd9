#pragma once

#include "core/data_module.h"

// Every named dataset of the data module, for TDM::open and the command line.
QList<DatasetDef> allDatasets();
