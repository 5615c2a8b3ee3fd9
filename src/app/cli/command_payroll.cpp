#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/data_module.h"
#include "core/db/database.h"
#include "core/errors.h"
#include "staff/payroll_calculation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace {

// A text as a JSON string, quoted and escaped.
QString quoted(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// One JSON object with its members in the order given, written the way
// scripts read it: ", " between members and ": " after each name.
QString object(const QList<std::pair<const char *, QString>> &members)
{
    QStringList parts;
    for (const auto &[name, value] : members)
        parts << quoted(QString::fromLatin1(name)) + QStringLiteral(": ") + value;
    return '{' + parts.join(QStringLiteral(", ")) + '}';
}

// The payroll of a month, as the payroll dialog works it out, every part in
// the order of the dialog's columns.
int payroll(const CliArgs &args)
{
    const QDate first = args.month(QStringLiteral("month"));
    const auto db = args.openCurrent();
    const TDM dm(*db);
    const QList<PayrollRow> rows = PayrollCalculation::calculate(dm, {first.year(), first.month()});
    QStringList list;
    for (const PayrollRow &row : rows) {
        const QString tabnomer = row.numtabclient.trimmed();
        bool number = false;
        tabnomer.toLongLong(&number);
        list << object({{"kod_swork", QString::number(row.kod_swork)},
                        {"numtabclient", number ? tabnomer : quoted(row.numtabclient)},
                        {"name", quoted(row.name)},
                        {"otrabotano", QString::number(row.otrabotano)},
                        {"oklad", row.oklad.toPlainString()},
                        {"sdelnoe", row.sdelnoe.toPlainString()},
                        {"Premiistrafi", row.Premiistrafi.toPlainString()},
                        {"Otpusknie", row.Otpusknie.toPlainString()},
                        {"Bolnichnie", row.Bolnichnie.toPlainString()},
                        {"ItogNachislenie", row.ItogNachislenie().toPlainString()}});
    }
    QTextStream(stdout) << object({{"month", quoted(first.toString("yyyy-MM"))},
                                   {"rows", '[' + list.join(QStringLiteral(", ")) + ']'},
                                   {"total", PayrollCalculation::total(rows).toPlainString()}})
                        << '\n';
    return 0;
}

} // namespace

CliCommand payrollCommand()
{
    return {QStringLiteral("payroll"), QStringLiteral("расчет начисления выплаты сотрудникам за месяц в JSON"),
            {{QStringLiteral("month"), QStringLiteral("месяц расчета"), QStringLiteral("YYYY-MM")},
             {QStringLiteral("json"), QStringLiteral("вывод в JSON (другого нет)")}},
            {}, {}, payroll};
}
