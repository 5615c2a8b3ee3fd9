/*
 * Holds the option definitions that commands share, parses a command's arguments, and renders
 * help. parse lets QCommandLineParser do the work and only rewords its failures as Russian
 * DomainErrors, matching its English messages where they are the only handle on what went wrong.
 * helpText lays out the usage line, the summary, an optional named list and the options, each list
 * a section whose titles are padded to one column.
 */
#include "cli/cli_parser.h"

#include "core/errors.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>

namespace CliParser {

namespace {

QString dashed(const QString &name)
{
    // One letter gets one dash, longer names two: "h" gives "-h", "help" gives "--help".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString optionTitle(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names << dashed(name);
    // For example {"h", "help"} becomes "-h, --help", and --db with the value name FILE becomes
    // "--db FILE".
    QString title = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        title += ' ' + option.valueName();
    return title;
}

// The rows of a help section, their titles padded to one column.
QString section(const QString &title, const QList<std::pair<QString, QString>> &rows)
{
    // Each title is padded to the longest plus two: with titles of 9 and 10 characters both take
    // 12, so the descriptions start in one column.
    qsizetype width = 0;
    for (const auto &row : rows)
        width = std::max(width, row.first.size());
    QString text = title + QStringLiteral(":\n");
    for (const auto &[name, description] : rows)
        text += QStringLiteral("  ") + name.leftJustified(width + 2) + description + '\n';
    return text;
}

} // namespace

QCommandLineOption dbOption()
{
    return {QStringLiteral("db"), QStringLiteral("файл базы данных; без него — тот, что назван в Tavrenix.ini"),
            QStringLiteral("FILE")};
}

QCommandLineOption helpOption()
{
    return {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("показать эту справку")};
}

QCommandLineOption versionOption()
{
    return {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("показать версию программы")};
}

QList<QCommandLineOption> outputOptions(const QString &what)
{
    return {{QStringLiteral("out"), what, QStringLiteral("FILE")},
            {QStringLiteral("force"), QStringLiteral("заменить файл --out, если он уже есть")}};
}

QList<QCommandLineOption> periodOptions()
{
    return {{QStringLiteral("from"), QStringLiteral("первый день периода"), QStringLiteral("YYYY-MM-DD")},
            {QStringLiteral("to"), QStringLiteral("последний день периода"), QStringLiteral("YYYY-MM-DD")}};
}

void parse(QCommandLineParser &parser, const QStringList &arguments)
{
    if (parser.parse(arguments))
        return;
    // Only the first unknown option is named, however many there were.
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
        throw DomainError(QStringLiteral("Неизвестный параметр %1").arg(dashed(unknown.first())));
    // QCommandLineParser words its other mistakes in English.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.+)'\\.$"));
    static const QRegularExpression unexpected(QStringLiteral("^Unexpected value after '(.+)'\\.$"));
    const QString error = parser.errorText();
    if (const auto m = missing.match(error); m.hasMatch())
        throw DomainError(QStringLiteral("Не задано значение параметра %1").arg(m.captured(1)));
    if (const auto m = unexpected.match(error); m.hasMatch())
        throw DomainError(QStringLiteral("Параметр %1 не принимает значения").arg(m.captured(1)));
    // Any other failure goes out in Qt's own words.
    throw DomainError(error);
}

QString helpText(const QString &usage, const QString &summary, const QList<QCommandLineOption> &options,
                 const QString &listTitle, const QList<std::pair<QString, QString>> &list)
{
    QString text = QStringLiteral("Использование: ") + usage + QStringLiteral("\n\n") + summary + QStringLiteral("\n\n");
    // The named list gets a section only when it is non-empty, and it is placed before the
    // options.
    if (!list.isEmpty())
        text += section(listTitle, list) + '\n';
    QList<std::pair<QString, QString>> rows;
    for (const QCommandLineOption &option : options)
        rows.append({optionTitle(option), option.description()});
    return text + section(QStringLiteral("Параметры"), rows);
}

} // namespace CliParser
