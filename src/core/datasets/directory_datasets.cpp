#include "core/datasets/directory_datasets.h"

#include "core/datasets/dataset_query.h"

Dataset dbMain(const Database &db) { return readDataset(db, "select * from SMAIN order by KOD", {"SMAIN"}); }
Dataset dbParam(const Database &db) { return readDataset(db, "select * from SPARAM order by kod", {"SPARAM"}); }
Dataset dbUsers(const Database &db) { return readDataset(db, "select * from SUSER where userdelete=0 order by Kod", {"SUSER"}); }
Dataset dbLookupSmenaType(const Database &db) { return readDataset(db, "select * from ssmenatype order by Kod", {"SSMENATYPE"}); }

QList<DatasetDef> directoryDatasets()
{
    return {
        {"dbMain", {}, withoutParams(dbMain)},
        {"dbParam", {}, withoutParams(dbParam)},
        {"dbUsers", {}, withoutParams(dbUsers)},
        {"dbLookupSmenaType", {}, withoutParams(dbLookupSmenaType)},
    };
}
