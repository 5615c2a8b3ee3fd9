#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/backup.h"
#include "core/errors.h"

#include <QTextStream>

namespace {

// The copy is checked as a backup is, before anything is touched; the
// database it replaces is kept aside, never deleted, and never while a
// program works on it (its lock).
int restore(const CliArgs &args)
{
    if (args.positional.size() != 1)
        throw DomainError(QStringLiteral("Укажите один файл копии: restore FILE"));
    const QString database = args.databasePath();
    const QString aside = Backup::restore(args.positional.first(), database);
    QTextStream out(stdout);
    out << database << "\n";
    if (!aside.isEmpty())
        out << QStringLiteral("Прежняя база сохранена как %1").arg(aside) << "\n";
    return 0;
}

} // namespace

CliCommand restoreCommand()
{
    return {QStringLiteral("restore"),
            QStringLiteral("вернуть базу из проверенной копии; прежняя база остаётся рядом под другим именем;"
                           " не выполняется, пока базу держит другая программа"),
            {}, QStringLiteral("FILE"), QStringLiteral("файл копии (backup или автоматическая копия)"), restore};
}
