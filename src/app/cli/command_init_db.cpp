#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/database_setup.h"

#include <QTextStream>

namespace {

int initDb(const CliArgs &args)
{
    const QString path = args.databasePath();
    DatabaseSetup::create(path, args.option("admin", QStringLiteral("Администратор")), args.option("password"));
    QTextStream(stdout) << path << "\n";
    return 0;
}

} // namespace

CliCommand initDbCommand()
{
    return {QStringLiteral("init-db"), QStringLiteral("новая пустая база с одним администратором"),
            {{QStringLiteral("admin"), QStringLiteral("имя администратора (по умолчанию «Администратор»)"),
              QStringLiteral("NAME")},
             {QStringLiteral("password"), QStringLiteral("пароль администратора (по умолчанию пустой)"),
              QStringLiteral("TEXT")}},
            {}, {}, initDb};
}
