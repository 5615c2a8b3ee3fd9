#include "core/directories/organisation_details.h"

#include "core/datasets/directory_datasets.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/db/transaction.h"
#include "core/errors.h"

namespace OrganisationDetails {

QStringList columns()
{
    QStringList names;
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

void save(Database &db, const Values &values)
{
    const QStringList names = columns();
    for (const QString &column : names) {
        const int width = Schema::column(QStringLiteral("SMAIN"), column)->width;
        if (width > 0 && values.value(column).size() > width)
            throw DomainError(QStringLiteral("Поле %1 не может быть длиннее %2 символов.").arg(column).arg(width));
    }
    Transaction transaction(db);
    const bool exists = SqlQuery::scalar(db, "select count(*) from SMAIN").toLongLong() > 0;
    QStringList assignments;
    for (const QString &column : names)
        assignments << column + QStringLiteral("=:") + column;
    // The column names come from the schema, never from input.
    SqlQuery write(db, exists ? QStringLiteral("update SMAIN set %1").arg(assignments.join(", "))
                              : QStringLiteral("insert into SMAIN (KOD, %1) values (1, :%2)")
                                    .arg(names.join(", "), names.join(", :")));
    for (const QString &column : names)
        write.bind(column, values.value(column));
    write.exec();
    transaction.commit();
}

} // namespace OrganisationDetails
