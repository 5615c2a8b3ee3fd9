#pragma once

#include <QRandomGenerator>
#include <QString>

#include <functional>
#include <vector>

class Database;

// One write command of the salon, run with made-up but valid input. The
// fault harness runs them in random order while it kills the process.
struct FaultCommand {
    const char *name;
    std::function<void(Database &, QRandomGenerator &)> run;
};

// Files some commands write beside the salon: the harness finds each
// whole, when it is there, after every kill.
namespace FaultSideFiles {
inline constexpr const char *Restored = "restored.db";
inline constexpr const char *Upgraded = "upgraded.db";
inline constexpr const char *Copied = "copied.db";
inline constexpr const char *CopiesFolder = "copies";   // each *.db in it
} // namespace FaultSideFiles

// Every write command the harness exercises: a command that lands in a
// subsystem joins with one line in this table.
const std::vector<FaultCommand> &faultCommands();

// The footprint of a command: just before it writes, a command names what
// it is about to change, a query giving one value and the value it gives
// once the command has landed. The work loop records each probe with its
// value before the write; after a kill the harness finds the command in
// flight with all its probes as they were or all at their expected values,
// and the last finished command's probes still as it left them.
struct FaultProbe {
    QString sql;
    QString before;
    QString expected;
};
using FaultProbeSink = std::function<void(const FaultProbe &)>;
// Where probes go; none outside the work loop (probes are then free).
void setFaultProbeSink(FaultProbeSink sink);
// A query's single value as probes compare it: NULL and no row alike.
QString faultProbeValue(const Database &db, const QString &sql);
void expect(const Database &db, const QString &sql, const QString &expected);
void expect(const Database &db, const QString &sql, qint64 expected);
// Whether a salon file has the last step of the schema: the upgrade beside
// the salon takes a copy back one version, and after a kill the copy must
// be at the older version without it or at the current one with it.
bool lastSchemaStepDone(const Database &db);
// Said by a command that writes a salon beside this one and nothing here:
// it has written though this salon shows nothing of it.
void wroteBeside();
