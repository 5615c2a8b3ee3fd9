#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "demo/demo_data.h"
#include "core/errors.h"

#include <QDate>
#include <QFileInfo>
#include <QTextStream>

int commandDemoData(const QStringList &arguments)
{
    const CliArgs args(arguments, {});
    const QString path = args.databasePath();
    if (!QFileInfo::exists(path))
        DatabaseSetup::create(path, args.option("admin", QStringLiteral("Администратор")), args.option("password"));
    Database db(path);
    Schema::migrate(db);

    DemoData::Size size;
    auto number = [&](const char *name, int &target) {
        const QString text = args.option(QString::fromLatin1(name));
        if (text.isEmpty())
            return;
        bool ok = false;
        target = text.toInt(&ok);
        if (!ok || target <= 0)
            throw DomainError(QStringLiteral("Неверное значение --%1: %2").arg(QString::fromLatin1(name), text));
    };
    number("years", size.years);
    number("masters", size.masters);
    number("orders-per-day", size.ordersPerDay);
    number("clients", size.clients);
    number("seed", size.seed);
    if (const QString today = args.option("today"); !today.isEmpty()) {
        size.today = QDate::fromString(today, QStringLiteral("yyyy-MM-dd"));
        if (!size.today.isValid())
            throw DomainError(QStringLiteral("Неверное значение --today: %1").arg(today));
    }
    DemoData::fill(db, size, [](int percent) {
        QTextStream(stderr) << "\r" << percent << "%" << Qt::flush;
    });
    QTextStream(stderr) << "\n";
    QTextStream(stdout) << path << "\n";
    return 0;
}
