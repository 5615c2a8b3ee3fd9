/*
 * Turns the options of one parsed command into checked values and opens the database the command
 * works on, throwing a DomainError with a Russian message for any bad value. Every way of opening
 * goes through open: databasePath picks the path, a path that is not a server address must exist,
 * SalonCheck looks at it, and only then is a Database made. The public openers differ only in what
 * follows: openDatabase migrates the schema, openAsIs leaves it, and openCurrent and readCurrent
 * refuse a schema version other than this program's, readCurrent always read-only. The parser is
 * kept by reference and must outlive this object.
 */
#include "cli/cli_args.h"

#include "core/app_settings.h"
#include "core/db/database.h"
#include "core/db/salon_check.h"
#include "core/db/schema.h"
#include "core/db/schema_state.h"
#include "core/db/server_address.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "core/safe_file.h"

#include <QCommandLineParser>
#include <QFileInfo>

CliArgs::CliArgs(const QCommandLineParser &parser, const QString &db)
    : positional(parser.positionalArguments())
    , m_parser(parser)
    , m_db(db)
{
}

QString CliArgs::option(const QString &name, const QString &fallback) const
{
    return m_parser.isSet(name) ? m_parser.value(name) : fallback;
}

QStringList CliArgs::options(const QString &name) const
{
    return m_parser.values(name);
}

bool CliArgs::has(const QString &name) const
{
    return m_parser.isSet(name);
}

QDate CliArgs::date(const QString &option) const
{
    // A missing option reads as an empty string, which does not parse, so it gets the same message
    // as a malformed or nonexistent day such as 2026-02-30.
    const QDate date = QDate::fromString(this->option(option), Qt::ISODate);
    if (!date.isValid())
        throw DomainError(QStringLiteral("Укажите дату --%1 ГГГГ-ММ-ДД").arg(option));
    return date;
}

QDate CliArgs::month(const QString &option) const
{
    // The day is added before parsing: --month 2026-03 becomes 2026-03-01, while a missing option
    // leaves just "-01", which is refused.
    const QDate first = QDate::fromString(this->option(option) + QStringLiteral("-01"), Qt::ISODate);
    if (!first.isValid())
        throw DomainError(QStringLiteral("Укажите месяц --%1 ГГГГ-ММ").arg(option));
    return first;
}

Period CliArgs::period() const
{
    const QDate from = date(QStringLiteral("from"));
    const QDate to = date(QStringLiteral("to"));
    refuseReversedPeriod(from, QStringLiteral("--from"), to, QStringLiteral("--to"));
    return {from, to};
}

QList<std::pair<QString, QString>> CliArgs::params() const
{
    QList<std::pair<QString, QString>> pairs;
    QStringList seen;
    for (const QString &pair : options(QStringLiteral("param"))) {
        // Only the first '=' splits, so the value may itself hold one: "a=b=c" gives the name "a"
        // and the value "b=c".
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            throw DomainError(QStringLiteral("Укажите значение параметра: --param %1=ЗНАЧЕНИЕ").arg(pair));
        const QString name = pair.left(eq);
        if (seen.contains(name, Qt::CaseInsensitive))
            throw DomainError(QStringLiteral("Параметр %1 задан дважды: оставьте одно значение").arg(name));
        seen << name;
        pairs.append({name, pair.mid(eq + 1)});
    }
    return pairs;
}

QString CliArgs::outputPath(const QString &example) const
{
    const QString path = option("out");
    if (path.isEmpty())
        throw DomainError(QStringLiteral("Укажите файл: --out %1").arg(example));
    SafeFile::checkTarget(path, has("force"));
    // A mistyped folder is refused rather than made: the file would land
    // where nobody looks for it.
    if (const QFileInfo folder(QFileInfo(path).absolutePath()); !folder.isDir())
        throw DomainError(QStringLiteral("Нет папки %1: создайте её или укажите другую в --out").arg(folder.filePath()));
    return QFileInfo(path).absoluteFilePath();
}

QString CliArgs::databasePath() const
{
    // A --db given after the command's name wins over m_db, the one given before it; the chosen
    // value goes through ServerAddress::refusePasswordIn whether it is empty or not, and the
    // settings file is looked for only when it is empty.
    const QString explicitPath = option("db", m_db);
    ServerAddress::refusePasswordIn(explicitPath);
    if (!explicitPath.isEmpty())
        return explicitPath;
    const QString settings = AppSettings::locate();
    if (settings.isEmpty())
        throw DomainError(QStringLiteral("Не задана база данных: укажите --db или создайте Tavrenix.ini"));
    return AppSettings(settings).databasePath();
}

std::unique_ptr<Database> CliArgs::openDatabase() const
{
    auto db = openAsIs();
    Schema::migrate(*db);
    return db;
}

std::unique_ptr<Database> CliArgs::openAsIs() const
{
    return open(false);
}

std::unique_ptr<Database> CliArgs::open(bool readOnly) const
{
    const QString path = databasePath();
    // A server address has no file to look for, so only a local path is checked, and a missing one
    // is named in the error.
    if (!ServerAddress::isServer(path) && !QFileInfo::exists(path))
        throw DomainError(QStringLiteral("Не найден файл %1").arg(path));
    // Looked at read-only first: another program's file is refused as it is,
    // never switched to our journal.
    SalonCheck::requireSalonFile(path);
    // readOnly forces Access::Read; otherwise Database::accessAllowed decides, so open(false) can
    // still give a read-only database.
    return std::make_unique<Database>(path, readOnly ? Database::Access::Read : Database::accessAllowed(path));
}

std::unique_ptr<Database> CliArgs::openCurrent() const
{
    return refuseOtherSchema(open(false));
}

std::unique_ptr<Database> CliArgs::readCurrent() const
{
    return refuseOtherSchema(open(true));
}

std::unique_ptr<Database> CliArgs::refuseOtherSchema(std::unique_ptr<Database> db) const
{
    // Equality, not an upper bound: a file of an older or a newer schema is refused alike, with
    // its version and this program's shown in the message.
    if (const int version = schemaVersion(*db); version != Schema::currentVersion())
        throw DomainError(QStringLiteral("База данных %1 имеет версию схемы %2, а эта программа работает с версией %3; "
                                         "откройте её в программе, чтобы обновить")
                              .arg(db->filePath())
                              .arg(version)
                              .arg(Schema::currentVersion()));
    return db;
}

void refuseReversedPeriod(const QDate &from, const QString &fromName, const QDate &to, const QString &toName)
{
    if (from.isValid() && to.isValid() && from > to)
        throw DomainError(QStringLiteral("Начало периода %1 %2 позже его конца %3 %4")
                              .arg(fromName, from.toString(Qt::ISODate), toName, to.toString(Qt::ISODate)));
}

int schemaVersion(const Database &db)
{
    return Schema::version(db);
}
