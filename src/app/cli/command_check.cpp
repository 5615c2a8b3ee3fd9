#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

int commandCheck(const QStringList &arguments)
{
    const CliArgs args(arguments, {});
    const auto db = args.openDatabase();
    QStringList problems;
    SqlQuery integrity(*db, "PRAGMA integrity_check");
    integrity.exec();
    while (integrity.next())
        if (integrity.value(0).toString() != QLatin1String("ok"))
            problems << integrity.value(0).toString();
    const qint64 params = SqlQuery::scalar(*db, "select count(*) from SPARAM").toLongLong();
    if (params != 1)
        problems << QStringLiteral("В таблице SPARAM должна быть одна строка, а их %1").arg(params);

    QJsonObject rows;
    for (const TableDef &t : Schema::tables())
        rows.insert(t.name, SqlQuery::scalar(*db, QStringLiteral("select count(*) from %1").arg(t.name)).toLongLong());
    QJsonObject report{{"file", db->filePath()},
                       {"version", SqlQuery::scalar(*db, "PRAGMA user_version").toInt()},
                       {"ok", problems.isEmpty()},
                       {"problems", QJsonArray::fromStringList(problems)},
                       {"rows", rows}};
    printJson(QJsonDocument(report));
    return problems.isEmpty() ? 0 : 1;
}
