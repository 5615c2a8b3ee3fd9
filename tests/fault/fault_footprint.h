#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QStringList>

class Database;
class QRandomGenerator;
struct FaultCommand;
struct FaultProbe;

// What the work loop tells the harness about its commands, one line at a
// time straight to the file, so that a kill loses at most the line being
// written: "go" before a command, its probes as it names them, "end" once
// it has finished (landed or refused), each with the salon's row counts.
class FaultReport
{
public:
    explicit FaultReport(const QString &path);
    void begin(qint64 n, const QString &command, const QString &counts);
    void probe(const FaultProbe &probe);
    // outcome: "landed", "refused", or "idle" for one that found nothing to do.
    void end(qint64 n, const QString &outcome, const QString &counts);

private:
    void line(const QStringList &fields);
    QFile m_file;
};

// The row count of every table, as one value to compare.
QString faultTableCounts(const Database &db);

// What a report and the salon after the kill say together.
struct FootprintCheck {
    QStringList violations;
    QString inFlight;          // the command the kill fell in, empty between commands
    bool inFlightLanded = false;
    // Per command: how often it landed having written something, and how
    // often it was refused.
    QHash<QString, int> landed;
    QHash<QString, int> refused;
};

// The command in flight must be in the salon whole (every probe at its
// expected value) or not at all (every probe and row count as it was);
// when it is not there, the last finished command must read as it left it.
FootprintCheck checkFootprints(const Database &db, const QByteArray &report);

// One command as the work loop runs it: "go" with the row counts, the
// probes as the command names them, then "end" with the counts after.
// `counts` comes in as the salon's counts and goes out as the new ones.
struct FaultRun {
    bool refused = false;
    bool wrote = false;        // landed and changed something
    QList<FaultProbe> probes;
    // What the command wrote other than it said, or wrote although refused;
    // "end" is not written then.
    QStringList wrong;
};
FaultRun runReported(Database &db, const FaultCommand &command, QRandomGenerator &random, FaultReport &report, qint64 n,
                     QString &counts);
