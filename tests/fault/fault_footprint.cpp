/*
 * Records and checks the trace each write command leaves, so that after a kill the harness can
 * tell whether a command landed whole. FaultReport writes tab-separated, percent-encoded lines
 * straight to an unbuffered append-only file. runReported wraps one command: it routes the
 * command's probes into the report, writes "go" before it and "end" after it, then checks every
 * probe against the live salon. checkFootprints reads such a report back after a kill and compares
 * the in-flight command and the last finished one with the salon. faultTableCounts provides the
 * row-count string that both sides compare.
 */
#include "fault/fault_footprint.h"

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "fault/fault_commands.h"

#include <algorithm>
#include <optional>

namespace {

// Undoes line()'s percent-encoding of one field.
QString decoded(const QByteArray &field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
}

// One command as read back from the report.
struct Step {
    QString command;
    QString counts;            // before it ran
    QList<FaultProbe> probes;
    bool refused = false;
    QString countsAfter;
};

QString mismatch(const FaultProbe &probe, const QString &now, const QString &wanted)
{
    return QStringLiteral("%1 = %2, ожидалось %3").arg(probe.sql, now, wanted);
}

} // namespace

FaultReport::FaultReport(const QString &path)
    : m_file(path)
{
    // Unbuffered: each line is in the kernel's hands once written, so a
    // killed process leaves it in the file.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw DomainError(QStringLiteral("Не удалось открыть отчёт %1").arg(path));
}

// Percent-encoding escapes tabs and newlines inside fields, so a field can never split a record.
// Each line goes out in a single write.
void FaultReport::line(const QStringList &fields)
{
    QByteArray text;
    for (const QString &field : fields)
        text += (text.isEmpty() ? QByteArray() : QByteArray("\t")) + field.toUtf8().toPercentEncoding();
    m_file.write(text + '\n');
}

void FaultReport::begin(qint64 n, const QString &command, const QString &counts)
{
    line({QStringLiteral("go"), QString::number(n), command, counts});
}

void FaultReport::probe(const FaultProbe &probe)
{
    line({QStringLiteral("probe"), probe.sql, probe.before, probe.expected});
}

void FaultReport::end(qint64 n, const QString &outcome, const QString &counts)
{
    line({QStringLiteral("end"), QString::number(n), outcome, counts});
}

// The query is built once from Schema::tables. For three tables holding 4, 0 and 12 rows it gives
// "4,0,12", in schema order.
QString faultTableCounts(const Database &db)
{
    static const QString sql = [] {
        QStringList parts;
        // The change log is left out: it keeps the steps of a command that
        // wrote and then undid them (a new card's sale, the card dropped when
        // its payment was refused); after every kill the harness plays the
        // log over the salon instead.
        for (const TableDef &table : Schema::tables())
            if (table.name != QLatin1String("AUDITLOG"))
                parts << QStringLiteral("(select count(*) from %1)").arg(table.name);
        QString joined = QStringLiteral("select ");
        joined += parts.join(QStringLiteral(" || ',' || "));
        return joined;
    }();
    return SqlQuery::scalar(db, sql).toString();
}

FootprintCheck checkFootprints(const Database &db, const QByteArray &report)
{
    FootprintCheck check;
    std::optional<Step> current;
    std::optional<Step> finished;
    // A line cut off by the kill has no newline and is left out.
    const QList<QByteArray> lines = report.left(report.lastIndexOf('\n') + 1).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.split('\t');
        // A new "go" drops any step that never got its "end".
        if (f[0] == "go" && f.size() == 4) {
            current = Step{decoded(f[2]), decoded(f[3]), {}, false, {}};
        } else if (f[0] == "probe" && f.size() == 4 && current) {
            current->probes.append({decoded(f[1]), decoded(f[2]), decoded(f[3])});
        } else if (f[0] == "end" && f.size() == 4 && current) {
            current->refused = f[2] == "refused";
            current->countsAfter = decoded(f[3]);
            // Idle runs are counted as neither landed nor refused.
            if (f[2] != "idle")
                ++(current->refused ? check.refused : check.landed)[current->command];
            finished = current;
            current.reset();
        }
    }
    const QString counts = faultTableCounts(db);
    if (current) {
        check.inFlight = current->command;
        QStringList asBefore, asExpected;
        for (const FaultProbe &probe : current->probes) {
            const QString now = faultProbeValue(db, probe.sql);
            if (now != probe.before)
                asBefore << mismatch(probe, now, probe.before);
            if (now != probe.expected)
                asExpected << mismatch(probe, now, probe.expected);
        }
        if (counts != current->counts)
            asBefore << QStringLiteral("строк в таблицах %1, было %2").arg(counts, current->counts);
        // Without probes a changed count is all it shows of having landed.
        const bool absent = asBefore.isEmpty();
        // With probes it has landed only if every probe is at its expected value; with none, any
        // changed count means it landed.
        check.inFlightLanded = !absent && (current->probes.isEmpty() || asExpected.isEmpty());
        if (!absent && !check.inFlightLanded)
            check.violations << QStringLiteral("прерванная команда «%1» записана не целиком:\n    %2")
                                    .arg(current->command, asExpected.join(QStringLiteral("\n    ")));
        // A command that landed after the last finished one carries it.
        if (!absent)
            return check;
    }
    // A refused step must show its probes' before values; a landed one its expected values. Either
    // way the counts must equal those written at its "end".
    if (finished) {
        QStringList lost;
        for (const FaultProbe &probe : finished->probes) {
            const QString wanted = finished->refused ? probe.before : probe.expected;
            if (const QString now = faultProbeValue(db, probe.sql); now != wanted)
                lost << mismatch(probe, now, wanted);
        }
        if (counts != finished->countsAfter)
            lost << QStringLiteral("строк в таблицах %1, было %2").arg(counts, finished->countsAfter);
        if (!lost.isEmpty())
            check.violations << QStringLiteral("последняя законченная команда «%1» не видна:\n    %2")
                                    .arg(finished->command, lost.join(QStringLiteral("\n    ")));
    }
    return check;
}

FaultRun runReported(Database &db, const FaultCommand &command, QRandomGenerator &random, FaultReport &report, qint64 n,
                     QString &counts)
{
    FaultRun run;
    bool beside = false;
    // A probe with empty SQL is a wroteBeside signal: it is not reported, but it marks the run as
    // having written.
    setFaultProbeSink([&](const FaultProbe &probe) {
        if (probe.sql.isEmpty()) {
            beside = true;
            return;
        }
        run.probes.append(probe);
        report.probe(probe);
    });
    // The sink is already set, so every probe lands after "go". It is cleared once the command
    // returns, so later queries raise no probes.
    report.begin(n, QString::fromUtf8(command.name), counts);
    try {
        command.run(db, random);
    } catch (const DomainError &) {
        // A refusal of the salon's rules changes nothing.
        run.refused = true;
    }
    setFaultProbeSink({});
    const QString after = faultTableCounts(db);
    for (const FaultProbe &probe : run.probes) {
        const QString wanted = run.refused ? probe.before : probe.expected;
        if (const QString now = faultProbeValue(db, probe.sql); now != wanted)
            run.wrong << mismatch(probe, now, wanted);
    }
    if (run.refused && after != counts)
        run.wrong << QStringLiteral("строк в таблицах %1, было %2").arg(after, counts);
    // Written means not refused and something moved: a side file, the row counts, or a probe that
    // expects a change.
    run.wrote = !run.refused && (beside || after != counts || std::any_of(run.probes.cbegin(), run.probes.cend(), [](const FaultProbe &p) {
                                     return p.expected != p.before;
                                 }));
    // With no "end" after a wrong run, a later check sees that command still in flight.
    if (run.wrong.isEmpty())
        report.end(n, run.refused ? QStringLiteral("refused") : run.wrote ? QStringLiteral("landed") : QStringLiteral("idle"), after);
    // The next call's starting counts.
    counts = after;
    return run;
}
