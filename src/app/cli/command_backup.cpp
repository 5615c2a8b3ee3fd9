#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/backup.h"
#include "core/db/database.h"
#include "core/errors.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// A consistent copy even while the program works on the file, checked
// before it gets its name. The copy keeps the file's schema version: a
// backup is the file as it was, not an upgraded one.
int backup(const CliArgs &args)
{
    const QString target = args.option("to");
    if (target.isEmpty())
        throw DomainError(QStringLiteral("Укажите файл копии: --to FILE"));
    const auto db = args.openAsIs();
    Backup::write(*db, target);
    QTextStream(stdout) << QFileInfo(target).absoluteFilePath() << "\n";
    return 0;
}

} // namespace

CliCommand backupCommand()
{
    return {QStringLiteral("backup"), QStringLiteral("проверенная копия базы как она есть, также пока программа работает"),
            {{QStringLiteral("to"), QStringLiteral("файл копии (не должен существовать)"), QStringLiteral("FILE")}},
            {}, {}, backup};
}
