#include "cli/cli_args.h"

#include "core/app_settings.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/errors.h"

#include <QFileInfo>

CliArgs::CliArgs(const QStringList &arguments, const QStringList &switches)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (!a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        QString name = a.mid(2);
        const qsizetype eq = name.indexOf('=');
        if (eq > 0) {
            m_options.append({name.left(eq), name.mid(eq + 1)});
        } else if (switches.contains(name)) {
            m_switches << name;
        } else {
            if (i + 1 >= arguments.size())
                throw DomainError(QStringLiteral("Не задано значение параметра --%1").arg(name));
            m_options.append({name, arguments[++i]});
        }
    }
}

QString CliArgs::option(const QString &name, const QString &fallback) const
{
    const QStringList all = options(name);
    return all.isEmpty() ? fallback : all.last();
}

QStringList CliArgs::options(const QString &name) const
{
    QStringList values;
    for (const auto &[n, v] : m_options)
        if (n == name)
            values << v;
    return values;
}

bool CliArgs::has(const QString &name) const
{
    return m_switches.contains(name) || !options(name).isEmpty();
}

QString CliArgs::databasePath() const
{
    const QString explicitPath = option("db");
    if (!explicitPath.isEmpty())
        return explicitPath;
    const QString settings = AppSettings::locate();
    if (settings.isEmpty())
        throw DomainError(QStringLiteral("Не задана база данных: укажите --db или создайте Tavrenix.ini"));
    return AppSettings(settings).databasePath();
}

std::unique_ptr<Database> CliArgs::openDatabase() const
{
    const QString path = databasePath();
    if (!QFileInfo::exists(path))
        throw DomainError(QStringLiteral("Не найден файл %1").arg(path));
    auto db = std::make_unique<Database>(path);
    Schema::migrate(*db);
    return db;
}
