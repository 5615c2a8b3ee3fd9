#pragma once

#include "core/data_module.h"

class Database;

// The directory datasets: organisation details, parameters, users and the
// other lists that windows edit.
Dataset dbMain(const Database &db);
Dataset dbParam(const Database &db);
Dataset dbUsers(const Database &db);
Dataset dbLookupSmenaType(const Database &db);

QList<DatasetDef> directoryDatasets();
