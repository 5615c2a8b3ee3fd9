/*
 * Registers the report command, which runs one named management report over a period and prints it
 * either as JSON or as an .xlsx workbook. The single positional argument picks the report, and
 * each repeated --param name=value is parsed into a filter for it. readReport then gets the rows
 * through a TDM over the database. JSON mode reads the database with readCurrent, while file mode
 * opens it with openCurrent and prints the path that printReport returns.
 */
#include "cli/cli_args.h"
#include "cli/cli_parser.h"
#include "cli/commands.h"

#include "core/data_module.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/reports/document_sink.h"
#include "reports/management_reports.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

namespace {

// One management report of a period, as JSON or as the workbook the window prints.
int report(const CliArgs &args)
{
    // Exactly one report name is accepted: none, or two, are refused.
    if (args.positional.size() != 1)
        throw DomainError(QStringLiteral("Укажите отчет"));
    const ManagementReport &report = managementReport(args.positional.first());
    const Period period = args.period();
    const bool json = args.has(QStringLiteral("json"));
    // Exactly one of --json and --out is needed. Giving both, or neither, makes the two flags
    // equal and is refused.
    if (json == args.has(QStringLiteral("out")))
        throw DomainError(QStringLiteral("Укажите --json или --out FILE.xlsx"));
    const QString out = json ? QString() : args.outputPath(QStringLiteral("FILE.xlsx"));

    DatasetParams filters;
    // Each filter is parsed against the chosen report, so a bad name or value is refused before
    // any database is opened.
    for (const auto &[name, value] : args.params())
        filters.set(name, parseReportFilter(report, name, value));
    // The database stays open after the rows are read, because printReport uses it again in file
    // mode.
    const auto db = json ? args.readCurrent() : args.openCurrent();
    const TDM dm(*db);
    const Dataset rows = readReport(dm, report, period, filters);
    if (json) {
        printJson(QJsonDocument(reportJson(report, rows)));
        return 0;
    }
    // The sink is given an absolute path, so a relative --out is resolved against the current
    // folder.
    FileDocumentSink sink(QFileInfo(out).absoluteFilePath());
    QTextStream(stdout) << printReport(*db, report, rows, period, &sink) << "\n";
    return 0;
}

} // namespace

CliCommand reportCommand()
{
    // The names collected here become the positional help, listing every report the command
    // accepts.
    QStringList names;
    for (const ManagementReport &r : managementReports())
        names << r.name;
    return {QStringLiteral("report"), QStringLiteral("управленческий отчет за период: JSON или .xlsx"),
            CliParser::periodOptions()
                + QList<QCommandLineOption>{
                    {QStringLiteral("param"),
                     QStringLiteral("фильтр отчета: workname, clientfio, completed, kassamoney, pr_rash, kod_sarticle; "
                                    "можно повторять"),
                     QStringLiteral("name=value")},
                    {QStringLiteral("json"), QStringLiteral("строки и итоги в JSON")}}
                + CliParser::outputOptions(QStringLiteral("файл .xlsx, как печатает окно отчета")),
            QStringLiteral("NAME"), names.join(QStringLiteral(", ")), report};
}
