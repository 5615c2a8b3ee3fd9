/*
 * Registers two commands that write cash-order documents as .docx files: ko prints one order by
 * its code, and ko-register prints one year's register. Both read a required integer option
 * through number and make the output path absolute. They open the current database and hand
 * CashOrderPrint a SavingDocumentSink rooted at the output's folder, then print the path it
 * returns. An option that cannot be read, or a year with no orders, ends in a DomainError whose
 * text is the one-line refusal.
 */
#include "cli/cli_args.h"
#include "cli/cli_parser.h"
#include "cli/commands.h"

#include "cash/cash_order_print.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/reports/document_sink.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// Any text that toLongLong cannot read, such as "12a", throws the given refusal instead of going
// on with 0.
qint64 number(const CliArgs &args, const QString &name, const QString &refusal)
{
    bool ok = false;
    const qint64 value = args.option(name).toLongLong(&ok);
    if (!ok)
        throw DomainError(refusal);
    return value;
}

// The printed cash order of one key, КО-1 or КО-2 by its kind.
int ko(const CliArgs &args)
{
    const qint64 kod = number(args, "kod", QStringLiteral("Укажите код кассового ордера: --kod N"));
    const QString out = QFileInfo(args.outputPath(QStringLiteral("FILE.docx"))).absoluteFilePath();
    const auto db = args.openCurrent();
    // The sink is rooted at the output file's folder, which is why out is made absolute first: a
    // relative FILE.docx becomes /work/FILE.docx, with the folder /work.
    SavingDocumentSink sink(QFileInfo(out).absolutePath());
    QTextStream(stdout) << CashOrderPrint::print(*db, kod, &sink, out) << "\n";
    return 0;
}

// The register of a year's cash orders (КО-3).
int koRegister(const CliArgs &args)
{
    // The 64-bit value is narrowed to int, because the register takes a year.
    const int year = int(number(args, "year", QStringLiteral("Укажите год: --year YYYY")));
    const QString out = QFileInfo(args.outputPath(QStringLiteral("FILE.docx"))).absoluteFilePath();
    const auto db = args.openCurrent();
    SavingDocumentSink sink(QFileInfo(out).absolutePath());
    const QString written = CashOrderPrint::printRegister(*db, year, &sink, out);
    // An empty path from printRegister means the year has no cash orders, and it is turned into a
    // refusal rather than printed as an empty line.
    if (written.isEmpty())
        throw DomainError(QStringLiteral("За %1 год нет кассовых ордеров").arg(year));
    QTextStream(stdout) << written << "\n";
    return 0;
}

} // namespace

CliCommand koCommand()
{
    return {QStringLiteral("ko"), QStringLiteral("кассовый ордер (КО-1 или КО-2) в .docx"),
            QList<QCommandLineOption>{{QStringLiteral("kod"), QStringLiteral("код кассового ордера"), QStringLiteral("N")}}
                + CliParser::outputOptions(QStringLiteral("файл .docx")),
            {}, {}, ko};
}

CliCommand koRegisterCommand()
{
    return {QStringLiteral("ko-register"), QStringLiteral("журнал регистрации кассовых ордеров за год (КО-3) в .docx"),
            QList<QCommandLineOption>{{QStringLiteral("year"), QStringLiteral("год"), QStringLiteral("YYYY")}}
                + CliParser::outputOptions(QStringLiteral("файл .docx")),
            {}, {}, koRegister};
}
