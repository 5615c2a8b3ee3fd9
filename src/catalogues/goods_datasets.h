#pragma once

#include "core/data_module.h"

class Database;

// The goods tree with the stock of every delivery still holding some:
// groups and goods (TTOP 1 and 0), then one row per such delivery (KOD -2,
// TTOP 2) under its good.
Dataset dbMaterial(const Database &db);
Dataset dbLookupGroupMaterial(const Database &db);

QList<DatasetDef> goodsDatasets();
