#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/terminal_password.h"

#include "core/database_lock.h"
#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/database_copy.h"
#include "core/directories/user_directory.h"
#include "core/errors.h"

#include <QTextStream>

namespace {

int resetPassword(const CliArgs &args)
{
    const QString user = args.option("user").trimmed();
    if (user.isEmpty())
        throw DomainError(QStringLiteral("Укажите пользователя: --user NAME"));
    // The users are changed under the program's own lock, so the salon is
    // not replaced meanwhile; the file is checked before the password is
    // asked for.
    const DatabaseLock lock(args.databasePath());
    const auto db = args.openDatabase();
    // A user added to what a stopped move left would make it pass for a
    // salon, with none of the salon's rows in it.
    if (DatabaseCopy::leftHalfway(*db))
        DatabaseSetup::requireUsers(*db);
    const std::optional<QString> given = givenPassword(args);
    const QString password = given ? *given : askNewPassword();
    QTextStream out(stdout);
    switch (UserDirectory::resetPassword(*db, user, password)) {
    case UserDirectory::PasswordReset::PasswordSet:
        out << QStringLiteral("Пароль пользователя «%1» изменён").arg(user) << "\n";
        break;
    case UserDirectory::PasswordReset::RightsRestored:
        out << QStringLiteral("Пароль пользователя «%1» изменён; никто не управлял пользователями, "
                              "и ему даны все права").arg(user) << "\n";
        break;
    case UserDirectory::PasswordReset::UserCreated:
        out << QStringLiteral("Никто не управлял пользователями: создан пользователь «%1» со всеми правами "
                              "и этим паролем").arg(user) << "\n";
        break;
    }
    return 0;
}

} // namespace

CliCommand resetPasswordCommand()
{
    return {QStringLiteral("reset-password"),
            QStringLiteral("новый пароль пользователя; если никто не может управлять пользователями, "
                           "этот пользователь получает все права (и создаётся, если его нет)"),
            QList<QCommandLineOption>{{QStringLiteral("user"),
                                       QStringLiteral("имя пользователя, как его показывает вход в программу"),
                                       QStringLiteral("NAME")}}
                + passwordOptions(QStringLiteral("новый пароль"), QStringLiteral("без него спрашивается дважды")),
            {}, {}, resetPassword};
}
