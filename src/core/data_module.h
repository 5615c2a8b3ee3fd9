#pragma once

#include "core/db/dataset.h"
#include "core/period.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class Database;

// Parameter values of a dataset by name (looked up ignoring case), in the
// typed forms of Dataset; a missing or null parameter is empty. A dataset of
// a journal or report takes its days as the period.
class DatasetParams
{
public:
    DatasetParams() = default;
    DatasetParams(std::initializer_list<std::pair<QString, QVariant>> values);
    DatasetParams(const Period &period, std::initializer_list<std::pair<QString, QVariant>> values = {});
    void set(const QString &name, const QVariant &value) { m_values.insert(name.toLower(), value); }
    QVariant get(const QString &name) const { return m_values.value(name.toLower()); }
    // The value as it is bound to a statement (see Dataset::toStorage).
    QVariant bound(const QString &name, ColumnKind kind) const { return Dataset::toStorage(get(name), kind); }

    const Period &period() const { return m_period; }
    void setPeriod(const Period &period) { m_period = period; }

private:
    QHash<QString, QVariant> m_values;
    Period m_period;
};

struct DatasetParam {
    QString name;
    ColumnKind kind;
};

// What the command line calls the first and last day of a dataset's period
// ("--param dtstart=2026-03-01 --param dtend=2026-03-31").
struct PeriodParams {
    const char *first = nullptr;
    const char *last = nullptr;
    explicit operator bool() const { return first != nullptr; }
};
inline constexpr PeriodParams DtStartEnd{"dtstart", "dtend"};

struct DatasetDef {
    QString name;
    QList<DatasetParam> params;
    std::function<Dataset(const Database &, const DatasetParams &)> read;
    // A dataset that reads a period takes it as DatasetParams::period(); these
    // are only the names the command line gives its ends.
    PeriodParams period = {};
};

// The data module: the one connection and the named datasets every window
// reads through. Datasets are read fresh on each open; the database file is
// the only state.
class TDM
{
public:
    explicit TDM(Database &db) : m_db(db) {}
    Database &db() const { return m_db; }

    // Reads the named dataset; an unknown name or parameter is a DomainError naming it.
    Dataset open(const QString &name, const DatasetParams &params = {}) const;

    // Every dataset known: the data module's own and those the subsystems
    // added at start.
    static const QList<DatasetDef> &definitions();
    // A subsystem adds its datasets; a name already known keeps its first
    // definition, so adding the same list twice changes nothing.
    static void addDefinitions(const QList<DatasetDef> &definitions);
    static const DatasetDef *definition(const QString &name);   // case-insensitive

    // The month-name table: "Январь" for 1 ... "Декабрь" for 12, empty otherwise.
    static QString month(int number);

private:
    Database &m_db;
};
