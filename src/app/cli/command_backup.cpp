#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/db/database.h"
#include "core/db/sql_query.h"
#include "core/errors.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// A consistent copy even while the program works on the file: SQLite writes
// it from one read transaction. The copy keeps the file's schema version: a
// backup is the file as it was, not an upgraded one.
int backup(const CliArgs &args)
{
    const QString target = args.option("to");
    if (target.isEmpty())
        throw DomainError(QStringLiteral("Укажите файл копии: --to FILE"));
    if (QFileInfo::exists(target))
        throw DomainError(QStringLiteral("Файл %1 уже существует").arg(target));
    const auto db = args.openAsIs();
    SqlQuery::run(*db, "VACUUM INTO :target", {{"target", QFileInfo(target).absoluteFilePath()}});
    QTextStream(stdout) << QFileInfo(target).absoluteFilePath() << "\n";
    return 0;
}

} // namespace

CliCommand backupCommand()
{
    return {QStringLiteral("backup"), QStringLiteral("копия базы как она есть, также пока программа работает"),
            {{QStringLiteral("to"), QStringLiteral("файл копии (не должен существовать)"), QStringLiteral("FILE")}},
            {}, {}, backup};
}
