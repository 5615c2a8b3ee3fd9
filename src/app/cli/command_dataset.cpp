/*
 * Implements the dataset command: the one positional name picks a definition, each --param becomes
 * either a typed parameter or one end of the dataset's period, and the rows of the opened dataset
 * are printed as JSON from a database read at the current schema. The two ends are gathered into a
 * Period, checked for order and set as a whole.
 */
#include "cli/cli_args.h"
#include "cli/commands.h"

#include "core/data_module.h"
#include "core/db/database.h"
#include "core/db/dataset_json.h"
#include "core/errors.h"

#include <QJsonDocument>

namespace {

int dataset(const CliArgs &args)
{
    if (args.positional.size() != 1)
        throw DomainError(QStringLiteral("Укажите имя набора данных"));
    const DatasetDef *def = TDM::definition(args.positional.first());
    if (!def)
        throw DomainError(QStringLiteral("Неизвестный набор данных: %1").arg(args.positional.first()));

    DatasetParams params;
    Period period;
    // Points at the period end that a name designates, compared case-insensitively, or is null
    // when the dataset has no period or the name is neither end.
    const auto periodEnd = [&](const QString &name) -> QDate * {
        if (!def->period)
            return nullptr;
        if (name.compare(QLatin1String(def->period.first), Qt::CaseInsensitive) == 0)
            return &period.first;
        if (name.compare(QLatin1String(def->period.last), Qt::CaseInsensitive) == 0)
            return &period.last;
        return nullptr;
    };
    for (const auto &[name, value] : args.params()) {
        if (QDate *end = periodEnd(name)) {
            *end = DatasetJson::parse(name, value, ColumnKind::Date).toDate();
            continue;
        }
        const auto known = std::find_if(def->params.begin(), def->params.end(), [&](const DatasetParam &p) {
            return p.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (known == def->params.end())
            throw DomainError(QStringLiteral("Неизвестный параметр %1 набора данных %2").arg(name, def->name));
        // Stored under the definition's spelling, so any case of a known name sets the same
        // parameter.
        params.set(known->name, DatasetJson::parse(name, value, known->kind));
    }
    if (def->period) {
        refuseReversedPeriod(period.first, QStringLiteral("--param %1").arg(QLatin1String(def->period.first)),
                             period.last, QStringLiteral("--param %1").arg(QLatin1String(def->period.last)));
        params.setPeriod(period);
    }
    // Opened only after every parameter has been parsed and checked.
    const auto db = args.readCurrent();
    const TDM dm(*db);
    printJson(QJsonDocument(DatasetJson::rows(dm.open(def->name, params))));
    return 0;
}

} // namespace

CliCommand datasetCommand()
{
    return {QStringLiteral("dataset"), QStringLiteral("строки именованного набора данных в JSON"),
            {{QStringLiteral("param"), QStringLiteral("параметр набора данных; можно повторять"),
              QStringLiteral("name=value")},
             {QStringLiteral("json"), QStringLiteral("вывод в JSON (другого нет)")}},
            QStringLiteral("NAME"), QStringLiteral("имя набора данных, например dbParam"), dataset};
}
