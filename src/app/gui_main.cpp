#include "app/subsystems.h"
#include "cli/cli_parser.h"
#include "app/ui/subsystem_windows.h"
#include "core/allocator.h"
#include "core/date_time.h"
#include "core/safe_file.h"
#include "core/ui/guarded_application.h"
#include "core/ui/startup.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QTextStream>

#include <cstring>
#include <optional>

namespace {

// --help and --version are answered before the application object is made:
// they need no display (without one QApplication ends the program), and with
// one no window opens for them. Any other argument is left to Qt.
std::optional<int> answerWithoutWindow(int argc, char *argv[])
{
    const auto given = [&](const char *shortName, const char *longName) {
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], shortName) == 0 || std::strcmp(argv[i], longName) == 0)
                return true;
        return false;
    };
    QTextStream out(stdout);
    if (given("-h", "--help")) {
        out << CliParser::helpText(
            QStringLiteral("tavrenix [параметры]"),
            QStringLiteral("Программа управления салоном красоты: журнал записи по мастерам, клиенты с их балансами и "
                           "абонементами, прайс-листы, касса с печатью кассовых ордеров, товары, графики работы, "
                           "сдельная зарплата и управленческие отчеты. Без параметров открывает главное окно."),
            {CliParser::helpOption(), CliParser::versionOption()});
        return 0;
    }
    if (given("-v", "--version")) {
        out << "tavrenix " TAVRENIX_VERSION "\n";
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = answerWithoutWindow(argc, argv))
        return *answered;
    Allocator::settle();
    DateTime::settleLocalZone();
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrenix"));
    QApplication::setApplicationVersion(QStringLiteral(TAVRENIX_VERSION));

    // One copy per user: a second start ends at once, without a word.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    SafeFile::makePrivateFolder(runtime);
    QLockFile lock(QDir(runtime).filePath(QStringLiteral("Tavrenix")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return 0;

    registerSubsystemDatasets();
    return Startup::run(app, registerSubsystemWindows, tidyAfterUnfinishedRuns);
}
