/*
 * Keeps one process-wide list of dataset definitions, seeded with the directory and audit datasets
 * on first use and extended by addDefinitions. open finds a definition by name, ignoring case, and
 * calls its reader with the module's connection. Parameter names are lower-cased on set and get,
 * so lookups ignore case too.
 */
#include "core/data_module.h"

#include "core/datasets/audit_datasets.h"
#include "core/datasets/directory_datasets.h"
#include "core/errors.h"

DatasetParams::DatasetParams(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto &[name, value] : values)
        set(name, value);
}

DatasetParams::DatasetParams(const Period &period, std::initializer_list<std::pair<QString, QVariant>> values)
    : DatasetParams(values)
{
    m_period = period;
}

namespace {

QList<DatasetDef> &registry()
{
    // A function-local static, built on the first call, so the seed lists exist before any lookup
    // or addition, and every caller shares this one list.
    static QList<DatasetDef> all = directoryDatasets() + auditDatasets();
    return all;
}

} // namespace

const QList<DatasetDef> &TDM::definitions() { return registry(); }

void TDM::addDefinitions(const QList<DatasetDef> &definitions)
{
    // Each name is checked against the list as it grows, so a name repeated within one call is
    // also skipped after its first entry.
    for (const DatasetDef &d : definitions)
        if (!definition(d.name))
            registry().append(d);
}

const DatasetDef *TDM::definition(const QString &name)
{
    for (const DatasetDef &d : definitions())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

Dataset TDM::open(const QString &name, const DatasetParams &params) const
{
    const DatasetDef *def = definition(name);
    if (!def)
        throw DomainError(QStringLiteral("Неизвестный набор данных: %1").arg(name));
    Dataset rows = def->read(m_db, params);
    // The definition's spelling replaces whatever name the reader set, so opening "dbclients"
    // still yields a dataset named "dbClients".
    rows.name = def->name;
    return rows;
}

QString TDM::month(int number)
{
    static const char *const names[] = {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь",
                                        "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    if (number < 1 || number > 12)
        return {};
    return QString::fromUtf8(names[number - 1]);
}
