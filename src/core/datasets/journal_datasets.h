#pragma once

#include "core/data_module.h"

// The journal and report datasets: cash, payroll, subscriptions, goods movement and the reports.
QList<DatasetDef> journalDatasets();
