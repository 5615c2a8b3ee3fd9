#include "cli/cli_args.h"
#include "cli/commands.h"
#include "cli/terminal_password.h"

#include "core/database_lock.h"
#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/salon_check.h"
#include "core/db/schema.h"
#include "core/db/server_address.h"
#include "core/errors.h"
#include "demo/demo_data.h"

#include <QDate>
#include <QFileInfo>
#include <QTextStream>

#include <limits>

namespace {

int demoData(const CliArgs &args)
{
    const QString path = args.databasePath();
    const QString admin = args.option("admin", QStringLiteral("Администратор"));
    // Sizes within reach of a real salon: a mistyped zero more would run
    // for days or fill the disk.
    DemoData::Size size;
    auto number = [&](const char *name, int &target, int most) {
        const QString text = args.option(QString::fromLatin1(name));
        if (text.isEmpty())
            return;
        bool ok = false;
        target = text.toInt(&ok);
        if (!ok || target <= 0 || target > most)
            throw DomainError(QStringLiteral("Неверное значение --%1: %2 (нужно целое число от 1 до %3)")
                                  .arg(QString::fromLatin1(name), text)
                                  .arg(most));
    };
    number("years", size.years, 30);
    number("masters", size.masters, 100);
    number("orders-per-day", size.ordersPerDay, 500);
    number("clients", size.clients, 1000000);
    number("seed", size.seed, std::numeric_limits<int>::max());
    if (const QString today = args.option("today"); !today.isEmpty()) {
        // The day alone, or the day and the time that is "now" on it.
        const QDateTime moment = QDateTime::fromString(today, QStringLiteral("yyyy-MM-dd HH:mm"));
        size.today = moment.isValid() ? moment.date() : QDate::fromString(today, QStringLiteral("yyyy-MM-dd"));
        if (moment.isValid())
            size.now = moment.time();
        if (!size.today.isValid() || size.today.year() < 2000 || size.today.year() > 2100)
            throw DomainError(QStringLiteral("Неверное значение --today: %1 (нужна дата ГГГГ-ММ-ДД или «ГГГГ-ММ-ДД ЧЧ:ММ» между 2000 и 2100 годом)")
                                  .arg(today));
    }
    // A server database is made by init-db first.
    const bool created = !ServerAddress::isServer(path) && !QFileInfo::exists(path);
    // A demo salon is opened by hand at once: its administrator gets a
    // password that is easy to type, and is told it. On a terminal it is
    // asked, an empty answer keeping that one.
    QString password = QStringLiteral("1234");
    if (created) {
        if (const std::optional<QString> given = givenPassword(args))
            password = *given;
        else if (askingOnTerminal())
            if (const QString typed = askNewPassword("Пароль администратора (пусто — 1234): "); !typed.isEmpty())
                password = typed;
        DatabaseSetup::create(path, admin, password);
    } else {
        SalonCheck::requireSalonFile(path);
    }
    // Years of history are written in one go: nothing may replace the file meanwhile.
    const DatabaseLock lock(path);
    Database db(path);
    Schema::migrate(db);
    DemoData::fill(db, size, [](int percent) {
        QTextStream(stderr) << "\r" << percent << "%" << Qt::flush;
    });
    QTextStream(stderr) << "\n";
    QTextStream out(stdout);
    out << path << "\n";
    if (created)
        out << QStringLiteral("Администратор «%1», пароль: %2").arg(admin.trimmed(), password) << "\n";
    // What an owner would look at first, so a demo that tells an unlikely
    // story shows it at once.
    for (const QString &line : DemoData::summaryLines(DemoData::summary(db, DemoData::nowOf(size))))
        out << line << "\n";
    return 0;
}

QCommandLineOption valued(const char *name, const char *value, const QString &description)
{
    return {QString::fromLatin1(name), description, QString::fromLatin1(value)};
}

} // namespace

CliCommand demoDataCommand()
{
    return {QStringLiteral("demo-data"),
            QStringLiteral("правдоподобный салон (база создаётся, если файла нет); те же seed и день дают тот же салон"),
            QList<QCommandLineOption>{valued("years", "N", QStringLiteral("сколько лет истории (1)")),
             valued("masters", "N", QStringLiteral("сколько мастеров (6)")),
             valued("orders-per-day", "N", QStringLiteral("заказов в день (20)")),
             valued("clients", "N", QStringLiteral("сколько клиентов (600)")),
             valued("seed", "N", QStringLiteral("начало случайной последовательности (1)")),
             valued("today", "YYYY-MM-DD", QStringLiteral("день, к которому строится история (сегодня); с «ЧЧ:ММ» — и время (без него полдень)")),
             valued("admin", "NAME", QStringLiteral("имя администратора новой базы («Администратор»)"))}
                + passwordOptions(QStringLiteral("пароль администратора новой базы"),
                                  QStringLiteral("без него спрашивается на терминале, иначе 1234")),
            {}, {}, demoData};
}
