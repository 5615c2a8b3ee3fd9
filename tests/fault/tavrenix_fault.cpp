// Kills a process that writes to a salon's database at random moments and
// checks after every kill that the file is whole, the salon's rules hold,
// the command the kill fell in landed whole or not at all and the last
// finished one is there.
//
//   tavrenix-fault kills N [--seed S]    the harness (CTest runs a short form)
//   tavrenix-fault damages               each damage made on a good salon is caught
//   tavrenix-fault check DB              the salon's rules on a file
//   tavrenix-fault work DB SEED REPORT   a child: write commands until killed
//   tavrenix-fault create DB             a child: make a new database
#include "app/subsystems.h"
#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/schema_state.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "fault/fault_commands.h"
#include "fault/fault_damages.h"
#include "fault/fault_footprint.h"
#include "fault/audit_replay.h"
#include "fault/salon_invariants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdlib>
#include <utility>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The child's exit code when a command wrote other than it said, or wrote
// although refused.
constexpr int WroteWrongly = 3;

[[noreturn]] void work(const QString &path, quint32 seed, const QString &reportPath)
{
    Database db(path);
    QRandomGenerator random(seed);
    FaultReport report(reportPath);
    const auto &commands = faultCommands();
    QString counts = faultTableCounts(db);
    for (qint64 n = 1;; ++n) {
        const FaultCommand &command = commands[random.bounded(int(commands.size()))];
        const FaultRun run = runReported(db, command, random, report, n, counts);
        if (!run.wrong.isEmpty()) {
            err() << "команда «" << command.name << "»" << (run.refused ? " отказала, но записала" : " записала не то")
                  << ":\n  " << run.wrong.join(QStringLiteral("\n  ")) << Qt::endl;
            std::exit(WroteWrongly);
        }
    }
}

// Starts the child with arguments, lets it run for a random moment and
// kills it without warning; a child that ended by itself is a failure.
void runAndKill(const QStringList &arguments, QRandomGenerator &random, int mostMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted())
        throw DomainError(QStringLiteral("не запустился процесс: %1").arg(child.errorString()));
    const bool ended = child.waitForFinished(random.bounded(mostMs));
    if (ended && !(arguments.first() == QLatin1String("create") && child.exitCode() == 0))
        throw DomainError(QStringLiteral("процесс %1 закончился сам, код %2").arg(arguments.first()).arg(child.exitCode()));
    child.kill();
    child.waitForFinished();
}

// `logged`: the salon was made with the change log, so every row of it
// and its last values are in the log (an upgraded salon's older rows are not).
QStringList problemsOf(const QString &path, bool logged = true)
{
    Database db(path);
    // As the program's next start does.
    tidyAfterUnfinishedRuns(db);
    QStringList found = salonInvariantViolations(db);
    if (logged)
        found << AuditReplay::differences(db, AuditReplay::play(db, 0, {}, false), false);
    if (!DatabaseSetup::hasUsers(db))
        found << QStringLiteral("нет ни одного пользователя");
    return found;
}

// The salons the restore, upgrade, copy and automatic copies commands write
// beside the salon: each, when there, is whole; an upgraded one is at the
// older version without the last step or at the current one with it, and
// opens as the program opens it.
QStringList sideProblems(const QDir &dir)
{
    QStringList found;
    for (const auto &[name, what] : {std::pair{FaultSideFiles::Restored, "восстановленная копия"},
                                     std::pair{FaultSideFiles::Copied, "перенесённая копия"}}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        if (QFileInfo::exists(path))
            for (const QString &problem : problemsOf(path))
                found << QStringLiteral("%1: %2").arg(QString::fromUtf8(what), problem);
    }
    const QDir copies(dir.filePath(QString::fromLatin1(FaultSideFiles::CopiesFolder)));
    for (const QString &name : copies.entryList({QStringLiteral("*.db")}, QDir::Files))
        for (const QString &problem : problemsOf(copies.filePath(name)))
            found << QStringLiteral("автоматическая копия %1: %2").arg(name, problem);
    const QString upgraded = dir.filePath(QString::fromLatin1(FaultSideFiles::Upgraded));
    if (QFileInfo::exists(upgraded)) {
        {
            Database db(upgraded);
            const int version = Schema::version(db);
            const bool stepDone = lastSchemaStepDone(db);
            if (SqlQuery::scalar(db, "PRAGMA integrity_check").toString() != QLatin1String("ok"))
                found << QStringLiteral("обновляемая копия повреждена");
            else if (!(version == Schema::currentVersion() && stepDone) && !(version == Schema::currentVersion() - 1 && !stepDone))
                found << QStringLiteral("обновляемая копия: версия %1, последний шаг %2").arg(version).arg(stepDone ? "сделан" : "не сделан");
            else
                Schema::migrate(db);
        }
        for (const QString &problem : problemsOf(upgraded, false))
            found << QStringLiteral("обновлённая копия: %1").arg(problem);
    }
    return found;
}

int kills(int count, quint32 seed)
{
    QTemporaryDir dir;
    const QString salon = QDir(dir.path()).filePath(QStringLiteral("Tavrenix.db"));
    const QString report = QDir(dir.path()).filePath(QStringLiteral("report.txt"));
    DatabaseSetup::create(salon, QStringLiteral("Администратор"), QStringLiteral("1"));
    QRandomGenerator random(seed);
    int creations = 0, inFlight = 0, inFlightLanded = 0;
    QHash<QString, int> landed, refused;
    for (int kill = 1; kill <= count; ++kill) {
        QString path = salon;
        QStringList found;
        // Every tenth kill falls on the making of a new database: afterwards
        // there is either no file or a whole salon with its administrator.
        if (kill % 10 == 0) {
            path = QDir(dir.path()).filePath(QStringLiteral("new-%1.db").arg(kill));
            runAndKill({QStringLiteral("create"), path}, random, 4000);
            if (!QFileInfo::exists(path))
                continue;
            ++creations;
            found = problemsOf(path);
        } else {
            QFile::remove(report);
            runAndKill({QStringLiteral("work"), salon, QString::number(random.generate()), report}, random, 1500);
            // A child killed before it opened its report ran no command.
            QFile file(report);
            const QByteArray told = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            FootprintCheck check;
            {
                Database db(salon);
                check = checkFootprints(db, told);
            }
            for (auto i = check.landed.cbegin(); i != check.landed.cend(); ++i)
                landed[i.key()] += i.value();
            for (auto i = check.refused.cbegin(); i != check.refused.cend(); ++i)
                refused[i.key()] += i.value();
            inFlight += check.inFlight.isEmpty() ? 0 : 1;
            inFlightLanded += check.inFlightLanded ? 1 : 0;
            found = check.violations + problemsOf(path) + sideProblems(QDir(dir.path()));
        }
        if (!found.isEmpty()) {
            err() << "kill " << kill << ", " << path << ":\n  " << found.join(QStringLiteral("\n  ")) << "\n";
            return 1;
        }
    }
    // How much the children wrote, to show the kills fell among real work.
    Database db(salon);
    qint64 rows = 0;
    for (const TableDef &table : Schema::tables())
        rows += SqlQuery::scalar(db, QStringLiteral("select count(*) from %1").arg(table.name)).toLongLong();
    QStringList neverLanded;
    for (const FaultCommand &command : faultCommands())
        if (landed.value(QString::fromUtf8(command.name)) == 0)
            neverLanded << QString::fromUtf8(command.name);
    qint64 commands = 0;
    for (int n : std::as_const(landed))
        commands += n;
    QTextStream out(stdout);
    out << count << " kills; " << count / 10 << " of them while a new database was made, " << creations
        << " of those after it was finished; " << inFlight << " inside a command, " << inFlightLanded
        << " of those after it had landed; " << commands << " commands landed, "
        << faultCommands().size() - neverLanded.size() << " of the " << faultCommands().size() << " kinds; " << rows
        << " rows in the salon; the salon whole after each\n";
    if (!neverLanded.isEmpty())
        out << "never landed: " << neverLanded.join(QStringLiteral(", ")) << "\n";
    // Each kind with how often it landed and how often it was refused.
    QStringList kinds;
    for (const FaultCommand &command : faultCommands()) {
        const QString name = QString::fromUtf8(command.name);
        kinds << QStringLiteral("%1 %2/%3").arg(name).arg(landed.value(name)).arg(refused.value(name));
    }
    out << "landed/refused: " << kinds.join(QStringLiteral("; ")) << "\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavrenix"));
    registerSubsystemDatasets();
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 4 && args[0] == QLatin1String("work"))
            work(args[1], args[2].toUInt(), args[3]);
        if (args.size() == 1 && args[0] == QLatin1String("damages"))
            return faultDamages();
        if (args.size() == 2 && args[0] == QLatin1String("check")) {
            const QStringList found = problemsOf(args[1]);
            QTextStream(stdout) << (found.isEmpty() ? QStringLiteral("the salon keeps every rule") : found.join(QLatin1Char('\n')))
                                << "\n";
            return found.isEmpty() ? 0 : 1;
        }
        if (args.size() == 2 && args[0] == QLatin1String("create")) {
            DatabaseSetup::create(args[1], QStringLiteral("Администратор"), QStringLiteral("1"));
            return 0;
        }
        if (args.size() >= 2 && args[0] == QLatin1String("kills")) {
            const quint32 seed = args.size() == 4 && args[2] == QLatin1String("--seed") ? args[3].toUInt()
                                                                                       : QRandomGenerator::global()->generate();
            err() << "seed " << seed << Qt::endl;
            return kills(args[1].toInt(), seed);
        }
    } catch (const std::exception &e) {
        err() << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    err() << "tavrenix-fault kills N [--seed S] | damages | check DB | work DB SEED REPORT | create DB\n";
    return 2;
}
