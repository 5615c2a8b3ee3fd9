#pragma once

#include "core/data_module.h"

class Database;

// The data module's own small directories: organisation details,
// parameters, users and day-mark kinds.
Dataset dbMain(const Database &db);
Dataset dbParam(const Database &db);
Dataset dbUsers(const Database &db);
Dataset dbLookupSmenaType(const Database &db);

QList<DatasetDef> directoryDatasets();
