#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool hasTable(const Database &db, const QString &name)
{
    return SqlQuery::scalar(db, "select count(*) from sqlite_master where type='table' and name=:name",
                            {{"name", name}}).toInt() > 0;
}

// Looks at the file as it is: an older file is reported with its own
// version, never upgraded by a check.
int check(const CliArgs &args)
{
    const auto db = args.openAsIs();
    QStringList problems;
    SqlQuery integrity(*db, "PRAGMA integrity_check");
    integrity.exec();
    while (integrity.next())
        if (integrity.value(0).toString() != QLatin1String("ok"))
            problems << integrity.value(0).toString();

    QJsonObject rows;
    for (const TableDef &t : Schema::tables()) {
        if (hasTable(*db, t.name))
            rows.insert(t.name, SqlQuery::scalar(*db, QStringLiteral("select count(*) from %1").arg(t.name)).toLongLong());
        else
            problems << QStringLiteral("Нет таблицы %1").arg(t.name);
    }
    if (rows.contains(QStringLiteral("SPARAM")) && rows.value(QStringLiteral("SPARAM")).toInteger() != 1)
        problems << QStringLiteral("В таблице SPARAM должна быть одна строка, а их %1").arg(rows.value("SPARAM").toInteger());

    QJsonObject report{{"file", db->filePath()},
                       {"version", schemaVersion(*db)},
                       {"currentVersion", Schema::currentVersion()},
                       {"ok", problems.isEmpty()},
                       {"problems", QJsonArray::fromStringList(problems)},
                       {"rows", rows}};
    printJson(QJsonDocument(report));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

CliCommand checkCommand()
{
    return {QStringLiteral("check"),
            QStringLiteral("проверка целостности, версия схемы и число строк таблиц в JSON; файл не меняется"),
            {}, {}, {}, check};
}
