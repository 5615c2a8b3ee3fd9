/*
 * Registers the statement command, which writes one client's statement to an .xlsx file through
 * XLSSvedClient and prints the path it wrote. With neither --from nor --to, the whole history is
 * written. With either one, args.period() builds the period, and --completed keeps only completed
 * rows. An empty path back from XLSSvedClient means no client has the given code.
 */
#include "cli/cli_args.h"
#include "cli/cli_parser.h"
#include "cli/commands.h"

#include "clients/client_statement.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/reports/document_sink.h"

#include <QTextStream>

namespace {

// The client statement of one client written to a given file: the whole
// history, or with --from and --to a period as the best clients report prints it.
int statement(const CliArgs &args)
{
    // A missing or non-numeric client code, such as --client abc, is refused rather than read as
    // 0.
    bool ok = false;
    const qint64 kod = args.option("client").toLongLong(&ok);
    if (!ok)
        throw DomainError(QStringLiteral("Укажите код клиента: --client KOD"));
    // Either bound alone is enough to switch to period mode.
    const bool inPeriod = args.has(QStringLiteral("from")) || args.has(QStringLiteral("to"));
    // --completed only filters a period, so giving it without one is refused rather than ignored.
    if (!inPeriod && args.has(QStringLiteral("completed")))
        throw DomainError(QStringLiteral("--completed только вместе с --from и --to"));
    // The default period is used only in period mode, after it is replaced on the next line.
    StatementPeriod period;
    if (inPeriod)
        period = StatementPeriod{args.period(), args.has(QStringLiteral("completed"))};
    const QString out = args.outputPath(QStringLiteral("FILE.xlsx"));
    const auto db = args.openDatabase();
    FileDocumentSink sink(out);
    // The two overloads pick between the period statement and the whole history.
    const QString written = inPeriod ? XLSSvedClient(*db, kod, period, &sink) : XLSSvedClient(*db, kod, &sink);
    if (written.isEmpty())
        throw DomainError(QStringLiteral("Нет клиента с кодом %1").arg(kod));
    QTextStream(stdout) << written << "\n";
    return 0;
}

} // namespace

CliCommand statementCommand()
{
    return {QStringLiteral("statement"), QStringLiteral("сведения о клиенте в .xlsx"),
            QList<QCommandLineOption>{{QStringLiteral("client"), QStringLiteral("код клиента"), QStringLiteral("KOD")}}
                + CliParser::periodOptions()
                + QList<QCommandLineOption>{
                    {QStringLiteral("completed"), QStringLiteral("за период: только исполненные строки")}}
                + CliParser::outputOptions(QStringLiteral("файл .xlsx")),
            {}, {}, statement};
}
