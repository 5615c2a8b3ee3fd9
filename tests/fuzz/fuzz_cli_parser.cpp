// The command line of tavrenix-cli comes from scripts and from people typing.
// Whatever the arguments (one per NUL-separated piece of the input), they are
// parsed as the program parses them, before the command's name and after it
// (with the options of «report», which takes them all: a period, repeated
// --param, --out with --force, a flag), or refused with a DomainError; what
// is accepted holds what the commands rely on.
#include "fuzz_support.h"

#include "cli/cli_args.h"
#include "cli/cli_parser.h"

#include "core/errors.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>

namespace {

QStringList argumentsOf(const std::uint8_t *data, std::size_t size)
{
    QStringList arguments{QStringLiteral("tavrenix-cli")};
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &piece : bytes.split('\0'))
        arguments << QString::fromLocal8Bit(piece);
    return arguments;
}

void command(const QStringList &arguments, const QString &db)
{
    const QList<QCommandLineOption> options = {
        {QStringLiteral("from"), QStringLiteral("первый день периода"), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("to"), QStringLiteral("последний день периода"), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("param"), QStringLiteral("фильтр name=value"), QStringLiteral("name=value")},
        {QStringLiteral("json"), QStringLiteral("строки и итоги в JSON")},
        CliParser::outputOptions(QStringLiteral("файл отчёта")).at(0),
        CliParser::outputOptions(QStringLiteral("файл отчёта")).at(1),
        CliParser::dbOption(),
        CliParser::helpOption()};
    QCommandLineParser parser;
    parser.addOptions(options);
    CliParser::parse(parser, arguments);
    CliParser::helpText(QStringLiteral("tavrenix-cli report [параметры]"), QStringLiteral("отчёт"), options);
    const CliArgs args(parser, db);
    if (args.has(QStringLiteral("from")) || args.has(QStringLiteral("to"))) {
        const auto [from, to] = args.period();
        Fuzz::check(from.isValid() && to.isValid() && from <= to, "a period accepted that is not one");
    }
    QStringList names;
    for (const auto &[name, value] : args.params()) {
        Fuzz::check(!name.contains(QLatin1Char('=')), "a parameter's name holds its value");
        Fuzz::check(!names.contains(name, Qt::CaseInsensitive), "a parameter accepted twice");
        names << name;
    }
    if (args.has(QStringLiteral("out"))) {
        // Without --force an accepted path names no existing file.
        const QString out = args.outputPath(QStringLiteral("FILE.xlsx"));
        Fuzz::check(args.has(QStringLiteral("force")) || !QFileInfo::exists(out), "an existing file accepted without --force");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QStringList arguments = argumentsOf(data, size);
    if (arguments.size() > 64)
        return 0;
    try {
        QCommandLineParser program;
        program.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
        const QList<QCommandLineOption> programOptions = {CliParser::dbOption(), CliParser::helpOption(),
                                                          CliParser::versionOption()};
        program.addOptions(programOptions);
        CliParser::parse(program, arguments);
        QStringList rest = program.positionalArguments();
        if (rest.isEmpty())
            return 0;
        rest.takeFirst();
        command(QStringList{arguments.first()} + rest, program.value(QStringLiteral("db")));
    } catch (const DomainError &e) {
        Fuzz::check(!e.message().isEmpty(), "a refusal without a message");
    }
    return 0;
}
