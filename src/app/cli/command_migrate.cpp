#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/db/database.h"
#include "core/db/database_copy.h"
#include "core/db/salon_check.h"
#include "core/db/schema.h"
#include "core/db/schema_state.h"
#include "core/db/server_address.h"
#include "core/db/sql_query.h"
#include "core/errors.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Moves a salon's file to a server database (empty, made by the server's
// administrator): the schema is made there, every row copied in one
// transaction, and then every table's row count and money sums compared.
int migrate(const CliArgs &args)
{
    const QString from = args.option("from");
    const QString to = args.option("to");
    if (from.isEmpty() || to.isEmpty())
        throw DomainError(QStringLiteral("Укажите откуда и куда: --from FILE.db --to postgres://USER@HOST/DB"));
    if (!QFileInfo(from).isFile())
        throw DomainError(QStringLiteral("Не найден файл %1").arg(from));
    if (!ServerAddress::parse(to))
        throw DomainError(QStringLiteral("Неверный адрес сервера %1 (нужно postgres://USER@HOST[:PORT]/DB)").arg(to));

    SalonCheck::requireSalonFile(from);
    Database source(from, Database::Access::Read);
    if (Schema::version(source) != Schema::currentVersion())
        throw DomainError(QStringLiteral("Файл %1 имеет версию схемы %2; откройте его в программе, чтобы обновить до %3")
                              .arg(from)
                              .arg(Schema::version(source))
                              .arg(Schema::currentVersion()));
    Database target(to);
    Schema::create(target);
    DatabaseCopy::copy(source, target);
    // The server plans its queries by statistics a bulk load leaves empty:
    // without them the payroll of a month took over a second instead of 86 ms.
    SqlQuery::run(target, QStringLiteral("ANALYZE"));
    const QStringList differ = DatabaseCopy::differences(source, target);
    if (!differ.isEmpty())
        throw DomainError(QStringLiteral("Копия на сервере не совпадает с файлом в таблицах: %1").arg(differ.join(", ")));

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
            {{QStringLiteral("from"), QStringLiteral("файл базы данных салона"), QStringLiteral("FILE.db")},
             {QStringLiteral("to"), QStringLiteral("пустая база на сервере"), QStringLiteral("postgres://USER@HOST/DB")}},
            {}, {}, migrate};
}
