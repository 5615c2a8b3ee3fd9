#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/errors.h"

#include <QFileInfo>
#include <QTextStream>

// A consistent copy even while the program works on the file: SQLite writes
// it from one read transaction.
int commandBackup(const QStringList &arguments)
{
    const CliArgs args(arguments, {});
    const QString target = args.option("to");
    if (target.isEmpty())
        throw DomainError(QStringLiteral("Укажите файл копии: --to FILE"));
    if (QFileInfo::exists(target))
        throw DomainError(QStringLiteral("Файл %1 уже существует").arg(target));
    const auto db = args.openDatabase();
    SqlQuery::run(*db, "VACUUM INTO :target", {{"target", QFileInfo(target).absoluteFilePath()}});
    QTextStream(stdout) << QFileInfo(target).absoluteFilePath() << "\n";
    return 0;
}
