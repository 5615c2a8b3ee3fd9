/*
 * Provides two commands on one day of the cash desk, both reading --date first and opening the
 * database through openCurrent. cash-day prints the day from CashDays::of as one JSON object whose
 * keys are written in a fixed order by hand. cash-book renders the day's cash book sheet to a
 * .docx through CashBookPrint and a SavingDocumentSink, and prints the text that print returns.
 */
#include "cli/cli_args.h"
#include "cli/cli_parser.h"
#include "cli/commands.h"

#include "cash/cash_book_print.h"
#include "cash/cash_day.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "core/reports/document_sink.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTextStream>

#include <cstdio>
#include <utility>

namespace {

QJsonValue money(const Money &amount)
{
    return amount.toDouble();
}

// The keys in the order the day is read: figures first, the closing last.
QByteArray dayJson(const CashDay &d)
{
    // An array of pairs, not a QJsonObject, keeps the keys in this order; the four closing fields
    // are null while the day is not closed.
    const std::pair<const char *, QJsonValue> fields[] = {
        {"date", d.date.toString(Qt::ISODate)},
        {"opening", money(d.opening)},
        {"income", money(d.income)},
        {"expense", money(d.expense)},
        {"closing", money(d.closing)},
        {"orders_in", d.ordersIn},
        {"orders_out", d.ordersOut},
        {"closed", d.closed},
        {"counted", d.closed ? money(d.counted) : QJsonValue()},
        {"difference", d.closed ? money(d.difference) : QJsonValue()},
        {"closed_by", d.closed ? QJsonValue(d.closedBy) : QJsonValue()},
        {"closed_at", d.closed ? QJsonValue(d.closedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))) : QJsonValue()},
    };
    QByteArray out = "{";
    for (const auto &[key, value] : fields) {
        const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        // out holds only "{" before the first field, so that one gets no leading comma; each value
        // is cut from its one-element array, as in the array toJson wrote.
        out += (out.size() > 1 ? ", \"" : "\"") + QByteArray(key) + "\": " + text.mid(1, text.size() - 2);
    }
    return out + "}\n";
}

// The cash desk's day: opening, income, expense, expected closing and, once
// closed, what was counted and by whom.
int cashDay(const CliArgs &args)
{
    const QDate day = args.date(QStringLiteral("date"));
    // The date is checked before --json, so a missing date is reported first.
    if (!args.has("json"))
        throw DomainError(QStringLiteral("День кассы выводится только в JSON: --json"));
    const auto db = args.openCurrent();
    const QByteArray text = dayJson(CashDays::of(*db, day));
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}

// The day's sheet of the cash book (КО-4).
int cashBook(const CliArgs &args)
{
    const QDate day = args.date(QStringLiteral("date"));
    const QString out = QFileInfo(args.outputPath(QStringLiteral("FILE.docx"))).absoluteFilePath();
    const auto db = args.openCurrent();
    // The sink works in the folder of the output file.
    SavingDocumentSink sink(QFileInfo(out).absolutePath());
    QTextStream(stdout) << CashBookPrint::print(*db, day, &sink, out) << "\n";
    return 0;
}

} // namespace

CliCommand cashDayCommand()
{
    return {QStringLiteral("cash-day"), QStringLiteral("день кассы: остатки, приход, расход и закрытие"),
            {{QStringLiteral("date"), QStringLiteral("день"), QStringLiteral("YYYY-MM-DD")},
             {QStringLiteral("json"), QStringLiteral("вывод в JSON (другого нет)")}},
            {}, {}, cashDay};
}

CliCommand cashBookCommand()
{
    return {QStringLiteral("cash-book"), QStringLiteral("лист кассовой книги за день (КО-4) в .docx"),
            QList<QCommandLineOption>{{QStringLiteral("date"), QStringLiteral("день"), QStringLiteral("YYYY-MM-DD")}}
                + CliParser::outputOptions(QStringLiteral("файл .docx")),
            {}, {}, cashBook};
}
