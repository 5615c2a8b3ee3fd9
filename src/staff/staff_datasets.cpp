/*
 * Builds the staff datasets read from SWORK and SSMENA and registers them under their names, so
 * the data module can open each one with its parameters. Each reader hands its SQL and tables to
 * readDataset. dbWork then adds a computed column to what it read. staffDatasets binds each name
 * to its reader: dbLookupWork gets the period's first and last day, and dbSmena gets a Date
 * parameter "smenaday".
 */
#include "staff/staff_datasets.h"

#include "core/datasets/dataset_query.h"
#include "core/date_time.h"
#include "core/day_mark.h"

Dataset dbWork(const Database &db)
{
    Dataset rows = readDataset(db, "select * from SWORK where WORKDELETE = 0 order by ID", {"SWORK"});
    // The list shows the dismissal date only for those really dismissed.
    const int dataOut = rows.addColumn("CDATAOUT", ColumnKind::Text);
    const int dismissed = rows.requireIndex(u"OUTB");
    const int dismissedOn = rows.requireIndex(u"DATAOUT");
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.yesNo(r, dismissed) && rows.date(r, dismissedOn).isValid())
            rows.rows[r][dataOut] = rows.date(r, dismissedOn).toString("dd.MM.yyyy");
    return rows;
}

Dataset dbLookupWork(const Database &db, const Period &period)
{
    // Someone hired after the period's first day, or dismissed before its last day, is left out.
    // For 1–30 April, an employee hired on 10 April does not appear.
    return readDataset(db,
                       "select * from SWORK where DATAIN <= :first and (DATAOUT >= :last or DATAOUT is null)"
                       " and WORKDELETE = 0 and WRK = 1 order by ID",
                       {"SWORK"}, {},
                       {{"first", DateTime::dateValue(period.first)}, {"last", DateTime::dateValue(period.last)}});
}

Dataset dbLookupWork1(const Database &db)
{
    return readDataset(db, "select * from SWORK where WORKDELETE = 0 order by ID", {"SWORK"});
}

Dataset dbSmena(const Database &db, const QDate &smenaday)
{
    // The inner join drops shifts whose kod_swork has no SWORK row. isWorkShift adds the
    // shift-type condition on alias "a".
    return readDataset(db,
                       "select * from SSMENA a inner join SWORK b on b.ID = a.kod_swork where a.smenaday = :smenaday and "
                           + isWorkShift("a") + " order by a.Kod",
                       {"SSMENA", "SWORK"}, {}, {{"smenaday", DateTime::dateValue(smenaday)}});
}

QList<DatasetDef> staffDatasets()
{
    // Each entry gives the name, its parameter columns and a reader. dbLookupWork also declares
    // DtStartEnd and takes p.period(), and dbSmena converts its "smenaday" value to a date.
    return {
        {"dbWork", {}, withoutParams(dbWork)},
        {"dbLookupWork", {}, [](const Database &db, const DatasetParams &p) { return dbLookupWork(db, p.period()); },
         DtStartEnd},
        {"dbLookupWork1", {}, withoutParams(dbLookupWork1)},
        {"dbSmena", {{"smenaday", ColumnKind::Date}},
         [](const Database &db, const DatasetParams &p) { return dbSmena(db, p.get("smenaday").toDate()); }},
    };
}
