#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/database_setup.h"

#include <QTextStream>

int commandInitDb(const QStringList &arguments)
{
    const CliArgs args(arguments, {});
    const QString path = args.databasePath();
    DatabaseSetup::create(path, args.option("admin", QStringLiteral("Администратор")), args.option("password"));
    QTextStream(stdout) << path << "\n";
    return 0;
}
