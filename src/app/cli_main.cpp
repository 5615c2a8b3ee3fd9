/*
 * The command-line program's entry point. main settles the allocator and the local time zone,
 * makes the application object and registers the datasets before any command runs. It then passes
 * the arguments to run, which parses them twice. The first pass takes only --db, --help and
 * --version up to the command's name. The second parses the rest against that command's own
 * options plus --db and --help. Any std::exception that escapes becomes one line on stderr and
 * exit status 1.
 */
#include "cli/cli_args.h"
#include "cli/cli_parser.h"
#include "cli/commands.h"

#include "app/subsystems.h"
#include "core/allocator.h"
#include "core/date_time.h"
#include "core/errors.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>
#include <exception>

// Writes the bytes with fwrite rather than through a QTextStream, so the JSON text reaches stdout
// exactly as toJson produced it.
void printJson(const QJsonDocument &document)
{
    const QByteArray text = document.toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
}

namespace {

// In the order the help lists them.
QList<CliCommand> commands()
{
    // Built anew on each call. run searches it by name, so if two commands shared a name the first
    // in this list would win.
    return {initDbCommand(),  demoDataCommand(),  checkCommand(),     backupCommand(),        restoreCommand(),
            datasetCommand(), reportCommand(),    wordsCommand(),     statementCommand(),     koCommand(),
            koRegisterCommand(), cashDayCommand(), cashBookCommand(), payrollCommand(), plannerCommand(),  resetPasswordCommand(),
            migrateCommand(), auditCommand()};
}

QString programHelp(const QList<QCommandLineOption> &options)
{
    // Each command's name paired with its one-line summary, listed under «Команды».
    QList<std::pair<QString, QString>> list;
    for (const CliCommand &c : commands())
        list.append({c.name, c.summary});
    return CliParser::helpText(QStringLiteral("tavrenix-cli [--db FILE] КОМАНДА [параметры]"),
                               QStringLiteral("Работа с базой салона из командной строки. "
                                              "Справка по команде: tavrenix-cli КОМАНДА --help"),
                               options, QStringLiteral("Команды"), list);
}

QString commandHelp(const CliCommand &command, const QList<QCommandLineOption> &options)
{
    QString usage = QStringLiteral("tavrenix-cli %1 [параметры]").arg(command.name);
    QList<std::pair<QString, QString>> list;
    // A command that declares a positional argument shows it in the usage line and explains it
    // under «Аргументы». Commands without one get an empty section.
    if (!command.positional.isEmpty()) {
        usage += ' ' + command.positional;
        list.append({command.positional, command.positionalHelp});
    }
    return CliParser::helpText(usage, command.summary, options, QStringLiteral("Аргументы"), list);
}

// --db, --help and --version may stand before the command's name; the rest
// belongs to the command.
int run(const QStringList &arguments)
{
    QCommandLineParser program;
    // Once the command's name is seen, everything after it stays positional, including options
    // such as --password. Without this mode the command's options would be parsed here against
    // only the program's three options.
    program.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption version = CliParser::versionOption();
    const QList<QCommandLineOption> programOptions = {CliParser::dbOption(), CliParser::helpOption(), version};
    program.addOptions(programOptions);
    CliParser::parse(program, arguments);
    // --version is answered before anything else, even when a command name follows.
    if (program.isSet(version)) {
        QTextStream(stdout) << "tavrenix-cli " << QCoreApplication::applicationVersion() << "\n";
        return 0;
    }
    QStringList rest = program.positionalArguments();
    const bool help = program.isSet(QStringLiteral("help"));
    // With no command, --help alone prints the program's help. A bare call with no arguments is an
    // error and exits with status 1 through main's handler.
    if (rest.isEmpty()) {
        if (!help)
            throw DomainError(QStringLiteral("Укажите команду; список команд: tavrenix-cli --help"));
        QTextStream(stdout) << programHelp(programOptions);
        return 0;
    }

    // The first positional is the command's name. rest keeps only what follows it.
    const QString name = rest.takeFirst();
    const QList<CliCommand> all = commands();
    const auto command = std::find_if(all.begin(), all.end(), [&](const CliCommand &c) { return c.name == name; });
    if (command == all.end())
        throw DomainError(QStringLiteral("Неизвестная команда %1; список команд: tavrenix-cli --help").arg(name));
    QCommandLineParser parser;
    // --db is accepted after the command's name as well as before it.
    const QList<QCommandLineOption> options =
        command->options + QList<QCommandLineOption>{CliParser::dbOption(), CliParser::helpOption()};
    parser.addOptions(options);
    // The program path is put back in front because QCommandLineParser takes the first entry as
    // the program's name and skips it.
    CliParser::parse(parser, QStringList{arguments.first()} + rest);
    // --help given before the command's name also asks for that command's help.
    if (help || parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << commandHelp(*command, options);
        return 0;
    }
    // Only commands that declare no positional argument are checked here. For them the first extra
    // argument is named in the error.
    if (command->positional.isEmpty() && !parser.positionalArguments().isEmpty())
        throw DomainError(QStringLiteral("Лишний аргумент команды %1: %2").arg(name, parser.positionalArguments().first()));
    // Both places --db may appear reach CliArgs: the first pass's value here, and the second
    // pass's inside parser.
    return command->run(CliArgs(parser, program.value(QStringLiteral("db"))));
}

} // namespace

int main(int argc, char *argv[])
{
    Allocator::settle();
    DateTime::settleLocalZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavrenix"));
    // Datasets are registered before run, so every command finds them already in the data module.
    registerSubsystemDatasets();
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVRENIX_VERSION));
    try {
        return run(app.arguments());
    } catch (const std::exception &e) {
        // One line, whatever the message: scripts read the first line of stderr.
        QTextStream(stderr) << QString::fromUtf8(e.what()).replace('\n', ' ') << "\n";
        // Every failure, including a missing or unknown command, exits with status 1.
        return 1;
    }
}
