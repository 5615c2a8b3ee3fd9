#include "core/datasets/directory_datasets.h"

#include "core/datasets/dataset_query.h"

Dataset dbMain(const Database &db) { return readDataset(db, "select * from SMAIN order by KOD", {"SMAIN"}); }
Dataset dbParam(const Database &db) { return readDataset(db, "select * from SPARAM order by kod", {"SPARAM"}); }
// The password hashes stay in the table: the login checks them there, and
// nothing that lists users (the window, `dataset dbUsers`) shows them.
Dataset dbUsers(const Database &db)
{
    return readDataset(db, "select Kod, LOGIN, USERNAME, PRAVA, USERDELETE from SUSER where userdelete=0 order by Kod",
                       {"SUSER"});
}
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
