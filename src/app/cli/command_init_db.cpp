#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/terminal_password.h"

#include "core/database_setup.h"
#include "core/db/server_address.h"
#include "core/errors.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

int initDb(const CliArgs &args)
{
    const QString path = args.databasePath();
    // Asked on a terminal; a script that gives none keeps the empty password
    // of a salon set up by hand later.
    std::optional<QString> password = givenPassword(args);
    if (!password && askingOnTerminal()) {
        // Refused before the password is typed twice for nothing.
        if (!ServerAddress::isServer(path) && QFileInfo::exists(path))
            throw DomainError(QStringLiteral("Файл %1 уже существует.").arg(path));
        password = askNewPassword("Пароль администратора: ");
    }
    DatabaseSetup::create(path, args.option("admin", QStringLiteral("Администратор")), password.value_or(QString()));
    QTextStream(stdout) << path << "\n";
    return 0;
}

} // namespace

CliCommand initDbCommand()
{
    return {QStringLiteral("init-db"), QStringLiteral("новая пустая база с одним администратором"),
            QList<QCommandLineOption>{{QStringLiteral("admin"), QStringLiteral("имя администратора (по умолчанию «Администратор»)"),
                                       QStringLiteral("NAME")}}
                + passwordOptions(QStringLiteral("пароль администратора"),
                                  QStringLiteral("без него спрашивается на терминале, иначе пустой")),
            {}, {}, initDb};
}
