#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/data_module.h"
#include "core/db/database.h"
#include "core/db/dataset_json.h"
#include "core/errors.h"
#include "staff/payroll_calculation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonValue amount(const Money &money)
{
    return DatasetJson::value(QVariant::fromValue(money), ColumnKind::Money);
}

// The payroll of a month, as the payroll dialog works it out.
int payroll(const CliArgs &args)
{
    const QDate first = QDate::fromString(args.option("month") + QStringLiteral("-01"), Qt::ISODate);
    if (!first.isValid())
        throw DomainError(QStringLiteral("Укажите месяц: --month YYYY-MM"));
    const auto db = args.openCurrent();
    const TDM dm(*db);
    const QList<PayrollRow> rows = PayrollCalculation::calculate(dm, {first.year(), first.month()});
    QJsonArray list;
    for (const PayrollRow &row : rows)
        list.append(QJsonObject{{"kod_swork", row.kod_swork},
                                {"numtabclient", row.numtabclient.toLongLong()},
                                {"name", row.name},
                                {"otrabotano", row.otrabotano},
                                {"oklad", amount(row.oklad)},
                                {"sdelnoe", amount(row.sdelnoe)},
                                {"Premiistrafi", amount(row.Premiistrafi)},
                                {"Otpusknie", amount(row.Otpusknie)},
                                {"Bolnichnie", amount(row.Bolnichnie)},
                                {"ItogNachislenie", amount(row.ItogNachislenie())}});
    printJson(QJsonDocument(QJsonObject{{"month", first.toString("yyyy-MM")},
                                        {"rows", list},
                                        {"total", amount(PayrollCalculation::total(rows))}}));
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
