/*
 * Decides whether an opened database belongs to the salon and lists what its structure lacks.
 * recognised combines the file's application_id, the version from Schema::version and the tables
 * from columnsByTable. structureProblems starts from recognised, then compares each schema table
 * and column the file's version should have with what the database lists, and checks the SPARAM
 * row count. requireSalonFile opens a file read-only and throws a DomainError when it is not
 * recognised.
 */
#include "core/db/salon_check.h"

#include "core/db/database.h"
#include "core/db/engine.h"
#include "core/db/schema.h"
#include "core/db/schema_state.h"
#include "core/db/server_address.h"
#include "core/db/sql_query.h"
#include "core/errors.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace SalonCheck {

QHash<QString, QSet<QString>> columnsByTable(const Database &db)
{
    SqlQuery list(db, Engine::onServer(db)
                          ? QStringLiteral("select table_name as t, column_name as c from information_schema.columns"
                                           " where table_schema = current_schema()")
                          : QStringLiteral("select m.name as t, p.name as c from sqlite_master m"
                                           " join pragma_table_info(m.name) p where m.type = 'table'"));
    list.exec();
    QHash<QString, QSet<QString>> tables;
    while (list.next())
        tables[list.value(QStringLiteral("t")).toString().toLower()].insert(list.value(QStringLiteral("c")).toString().toLower());
    return tables;
}

namespace {

qint64 applicationId(const Database &db)
{
    return SqlQuery::scalar(db, QStringLiteral("PRAGMA application_id")).toLongLong();
}

} // namespace

bool marked(const Database &db)
{
    // A server has no application_id, so it counts as marked.
    return Engine::onServer(db) || applicationId(db) == ApplicationId;
}

bool recognised(const Database &db)
{
    if (Engine::onServer(db))
        return Schema::version(db) > 0;
    const qint64 id = applicationId(db);
    if (id == ApplicationId)
        return true;
    // A nonzero id other than the salon's belongs to another program's file, and a version of 0
    // means no schema was ever applied. An unmarked file with version 3 passes only if both SPARAM
    // and SUSER exist.
    if (id != 0 || Schema::version(db) <= 0)
        return false;
    const QHash<QString, QSet<QString>> tables = columnsByTable(db);
    return tables.contains(QStringLiteral("sparam")) && tables.contains(QStringLiteral("suser"));
}

QStringList structureProblems(const Database &db)
{
    if (!recognised(db))
        return {QStringLiteral("Файл не является базой данных салона")};
    const int version = Schema::version(db);
    const QHash<QString, QSet<QString>> present = columnsByTable(db);
    QStringList problems;
    for (const TableDef &t : Schema::tables()) {
        // Schema names are lowered to match the lowered keys from columnsByTable.
        const auto columns = present.constFind(t.name.toLower());
        if (columns == present.constEnd()) {
            // A table a later step makes is not missing from a file of an earlier version.
            if (std::any_of(t.columns.cbegin(), t.columns.cend(), [&](const ColumnDef &c) { return c.since <= version; }))
                problems << QStringLiteral("Нет таблицы %1").arg(t.name);
            continue;
        }
        // A column a later step adds is not missing from a file of an earlier version.
        for (const ColumnDef &c : t.columns)
            if (c.since <= version && !columns->contains(c.name.toLower()))
                problems << QStringLiteral("Нет столбца %1.%2").arg(t.name, c.name);
    }
    if (present.contains(QStringLiteral("sparam"))) {
        // Either 0 or 2 rows produce a problem that states the count.
        const qint64 rows = SqlQuery::scalar(db, QStringLiteral("select count(*) from SPARAM")).toLongLong();
        if (rows != 1)
            problems << QStringLiteral("В таблице SPARAM должна быть одна строка, а их %1").arg(rows);
    }
    return problems;
}

QString notASalon(const QString &filePath)
{
    return QStringLiteral("Файл %1 не является базой данных салона; программа его не меняет")
        .arg(QDir::toNativeSeparators(QFileInfo(filePath).absoluteFilePath()));
}

void requireSalonFile(const QString &filePath)
{
    // A server address, or a path with no file yet, returns without opening anything.
    if (ServerAddress::isServer(filePath) || !QFileInfo::exists(filePath))
        return;
    const Database db(filePath, Database::Access::Read);
    if (!recognised(db))
        throw DomainError(notASalon(filePath));
}

} // namespace SalonCheck
