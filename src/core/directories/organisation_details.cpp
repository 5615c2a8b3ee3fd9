/*
 * Reads and writes the single SMAIN row as a map from each text column name to its value.
 * columns() drives both directions, so any text column in the schema is read and saved with no
 * other change here.
 */
#include "core/directories/organisation_details.h"

#include "core/datasets/directory_datasets.h"
#include "core/db/database.h"
#include "core/db/record_writer.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"

namespace OrganisationDetails {

QStringList columns()
{
    QStringList names;
    // Non-text columns are left out, so save never writes them from the map.
    for (const ColumnDef &column : Schema::table(QStringLiteral("SMAIN"))->columns)
        if (column.kind == ColumnKind::Text)
            names << column.name;
    return names;
}

Values read(const Database &db)
{
    const Dataset rows = dbMain(db);
    Values values;
    for (const QString &column : columns())
        values.insert(column, rows.rowCount() ? rows.text(0, column) : QString());
    return values;
}

QString fullName(const Values &values)
{
    const QString full = values.value(QStringLiteral("FULLNAME")).trimmed();
    // A full name of only spaces counts as missing; the short name is then returned as stored,
    // untrimmed.
    return full.isEmpty() ? values.value(QStringLiteral("NAME")) : full;
}

void save(Database &db, const Values &values)
{
    Record<"SMAIN"> row;
    for (const QString &column : columns())
        row.setText(column, values.value(column));
    Transaction transaction(db);
    // The count and the write share one transaction. The first save inserts the row with key 1,
    // and later saves update it.
    if (SqlQuery::scalar(db, "select count(*) from SMAIN").toLongLong() > 0)
        row.updateAll(db);
    else
        row.set("KOD", 1).insert(db);
    transaction.commit();
}

} // namespace OrganisationDetails
