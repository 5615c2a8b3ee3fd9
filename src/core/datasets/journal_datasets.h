#pragma once

#include "core/data_module.h"

// The journal and report datasets: cash, payroll, subscriptions, goods movement and the reports.
QList<DatasetDef> journalDatasets();

// The same, by theme.
QList<DatasetDef> cashDatasets();
QList<DatasetDef> payrollDatasets();
QList<DatasetDef> subscriptionDatasets();
QList<DatasetDef> reportDatasets();
QList<DatasetDef> goodsMovementDatasets();
