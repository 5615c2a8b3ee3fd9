#include "app/subsystems.h"
#include "app/ui/subsystem_windows.h"
#include "core/date_time.h"
#include "core/ui/guarded_application.h"
#include "core/ui/startup.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    DateTime::settleLocalZone();
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrenix"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRENIX_VERSION));

    // One copy per user: a second start ends at once, without a word.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(runtime);
    QLockFile lock(QDir(runtime).filePath(QStringLiteral("Tavrenix")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return 0;

    registerSubsystemDatasets();
    return Startup::run(app, registerSubsystemWindows);
}
