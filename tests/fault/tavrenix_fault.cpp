// Kills a process that writes to a salon's database at random moments and
// checks after every kill that the file is whole and the salon's rules hold.
//
//   tavrenix-fault kills N [--seed S]   the harness (CTest runs a short form)
//   tavrenix-fault work DB SEED         a child: write commands until killed
//   tavrenix-fault create DB            a child: make a new database
#include "app/subsystems.h"
#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sql_query.h"
#include "core/errors.h"
#include "fault/fault_commands.h"
#include "fault/salon_invariants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

[[noreturn]] void work(const QString &path, quint32 seed)
{
    Database db(path);
    QRandomGenerator random(seed);
    const auto &commands = faultCommands();
    for (;;) {
        const FaultCommand &command = commands[random.bounded(int(commands.size()))];
        try {
            command.run(db, random);
        } catch (const DomainError &) {
            // A refusal of the salon's rules changes nothing: the next command.
        }
    }
}

// Starts the child with arguments, lets it run for a random moment and
// kills it without warning.
void runAndKill(const QStringList &arguments, QRandomGenerator &random, int mostMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted())
        throw DomainError(QStringLiteral("не запустился процесс: %1").arg(child.errorString()));
    QThread::msleep(random.bounded(mostMs));
    child.kill();
    child.waitForFinished();
}

QStringList problemsOf(const QString &path)
{
    Database db(path);
    // As the program's next start does.
    tidyAfterUnfinishedRuns(db);
    QStringList found = salonInvariantViolations(db);
    if (!DatabaseSetup::hasUsers(db))
        found << QStringLiteral("нет ни одного пользователя");
    return found;
}

int kills(int count, quint32 seed)
{
    QTemporaryDir dir;
    const QString salon = QDir(dir.path()).filePath(QStringLiteral("Tavrenix.db"));
    DatabaseSetup::create(salon, QStringLiteral("Администратор"), QStringLiteral("1"));
    QRandomGenerator random(seed);
    int creations = 0;
    for (int kill = 1; kill <= count; ++kill) {
        QString path = salon;
        // Every tenth kill falls on the making of a new database: afterwards
        // there is either no file or a whole salon with its administrator.
        if (kill % 10 == 0) {
            path = QDir(dir.path()).filePath(QStringLiteral("new-%1.db").arg(kill));
            runAndKill({QStringLiteral("create"), path}, random, 4000);
            if (!QFileInfo::exists(path))
                continue;
            ++creations;
        } else
            runAndKill({QStringLiteral("work"), salon, QString::number(random.generate())}, random, 1500);
        if (const QStringList found = problemsOf(path); !found.isEmpty()) {
            err() << "kill " << kill << ", " << path << ":\n  " << found.join(QStringLiteral("\n  ")) << "\n";
            return 1;
        }
    }
    // How much the children wrote, to show the kills fell among real work.
    Database db(salon);
    qint64 rows = 0;
    for (const TableDef &table : Schema::tables())
        rows += SqlQuery::scalar(db, QStringLiteral("select count(*) from %1").arg(table.name)).toLongLong();
    QTextStream(stdout) << count << " kills; " << count / 10 << " of them while a new database was made, " << creations
                        << " of those after it was finished; " << rows << " rows in the salon; the salon whole after each\n";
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
        if (args.size() == 3 && args[0] == QLatin1String("work"))
            work(args[1], args[2].toUInt());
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
    err() << "tavrenix-fault kills N [--seed S] | work DB SEED | create DB\n";
    return 2;
}
