#include "core/datasets/directory_datasets.h"

#include "core/db/sql_query.h"

namespace {

Dataset readTable(const Database &db, const QString &sql, const QString &table)
{
    SqlQuery query(db, sql);
    query.exec();
    return Dataset::read(query, {table});
}

} // namespace

Dataset dbMain(const Database &db) { return readTable(db, "select * from SMAIN order by KOD", "SMAIN"); }
Dataset dbParam(const Database &db) { return readTable(db, "select * from SPARAM order by kod", "SPARAM"); }
Dataset dbUsers(const Database &db) { return readTable(db, "select * from SUSER where userdelete=0 order by Kod", "SUSER"); }
Dataset dbLookupSmenaType(const Database &db) { return readTable(db, "select * from ssmenatype order by Kod", "SSMENATYPE"); }

QList<DatasetDef> directoryDatasets()
{
    auto plain = [](Dataset (*read)(const Database &)) {
        return [read](const Database &db, const DatasetParams &) { return read(db); };
    };
    return {
        {"dbMain", {}, plain(dbMain)},
        {"dbParam", {}, plain(dbParam)},
        {"dbUsers", {}, plain(dbUsers)},
        {"dbLookupSmenaType", {}, plain(dbLookupSmenaType)},
    };
}
