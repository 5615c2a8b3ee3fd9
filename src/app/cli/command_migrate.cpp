#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/terminal_password.h"

#include "core/db/database.h"
#include "core/db/database_copy.h"
#include "core/db/engine.h"
#include "core/db/salon_check.h"
#include "core/db/schema.h"
#include "core/db/schema_state.h"
#include "core/db/server_address.h"
#include "core/errors.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace {

// The server's password: given (--password-stdin, TAVRENIX_PASSWORD), or
// libpq's from ~/.pgpass, or asked on the terminal when the server wants
// one that is not there. It is kept nowhere.
std::unique_ptr<Database> openServer(const CliArgs &args, ServerAddress address)
{
    if (const std::optional<QString> given = givenPassword(args)) {
        address.password = *given;
        return std::make_unique<Database>(address.locationWithPassword());
    }
    try {
        return std::make_unique<Database>(address.location());
    } catch (const DbError &e) {
        if (!askingOnTerminal() || !e.message().contains(QLatin1String("password"), Qt::CaseInsensitive))
            throw;
    }
    const QByteArray prompt = QStringLiteral("Пароль пользователя %1 на сервере %2: ").arg(address.user, address.host).toUtf8();
    address.password = askPassword(prompt.constData());
    return std::make_unique<Database>(address.locationWithPassword());
}

// Moves a salon's file to a server database (empty, made by the server's
// administrator, or one a stopped move left half-filled, with --replace):
// the schema, every row and the comparison of every value land in one
// transaction, or nothing does.
int migrate(const CliArgs &args)
{
    const QString from = args.option("from");
    const QString to = args.option("to");
    if (from.isEmpty() || to.isEmpty())
        throw DomainError(QStringLiteral("Укажите откуда и куда: --from FILE.db --to postgres://USER@HOST/DB"));
    if (!QFileInfo(from).isFile())
        throw DomainError(QStringLiteral("Не найден файл %1").arg(from));
    ServerAddress::refusePasswordIn(to);
    const std::optional<ServerAddress> address = ServerAddress::parse(to);
    if (!address)
        throw DomainError(QStringLiteral("Неверный адрес сервера %1 (нужно postgres://USER@HOST[:PORT]/DB)").arg(to));

    SalonCheck::requireSalonFile(from);
    Database source(from, Database::Access::Read);
    if (Schema::version(source) != Schema::currentVersion())
        throw DomainError(QStringLiteral("Файл %1 имеет версию схемы %2; откройте его в программе, чтобы обновить до %3")
                              .arg(from)
                              .arg(Schema::version(source))
                              .arg(Schema::currentVersion()));
    const std::unique_ptr<Database> server = openServer(args, *address);
    Database &target = *server;
    try {
        DatabaseCopy::moveToServer(source, target, args.has("replace"));
    } catch (const DbError &) {
        // The driver's own text of a dropped connection runs over several
        // lines of libpq's; what the salon needs to know is that nothing
        // was moved and what to do.
        if (!Engine::connectionLost(target))
            throw;
        throw DomainError(QStringLiteral("Связь с сервером %1 прервалась, перенос не закончен. "
                                         "Когда сервер снова будет доступен, повторите команду migrate.")
                              .arg(target.filePath()));
    }

    QJsonArray tables;
    for (const DatabaseCopy::TableTotals &t : DatabaseCopy::totals(target))
        tables.append(QJsonObject{{"table", t.table}, {"rows", t.rows}, {"moneySums", QJsonArray::fromStringList(t.moneySums)}});
    printJson(QJsonDocument(QJsonObject{{"to", target.filePath()}, {"tables", tables}}));
    return 0;
}

} // namespace

CliCommand migrateCommand()
{
    return {QStringLiteral("migrate"), QStringLiteral("перенос базы салона из файла на сервер PostgreSQL с проверкой"),
            QList<QCommandLineOption>{{QStringLiteral("from"), QStringLiteral("файл базы данных салона"), QStringLiteral("FILE.db")},
             {QStringLiteral("to"), QStringLiteral("пустая база на сервере"), QStringLiteral("postgres://USER@HOST/DB")},
             {QStringLiteral("replace"),
              QStringLiteral("начать заново перенос, который прервался: база на сервере с таблицами салона, но без "
                             "пользователей, очищается в той же транзакции")}}
                + passwordOptions(QStringLiteral("пароль пользователя на сервере"),
                                  QStringLiteral("без него — из ~/.pgpass или спрашивается на терминале")),
            {}, {}, migrate};
}
