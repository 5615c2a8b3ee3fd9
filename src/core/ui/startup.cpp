#include "core/ui/startup.h"

#include "core/app_settings.h"
#include "core/data_module.h"
#include "core/database_lock.h"
#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/salon_check.h"
#include "core/db/schema.h"
#include "core/db/server_address.h"
#include "core/errors.h"
#include "core/reports/a7rep.h"
#include "core/reports/document_folders.h"
#include "core/reports/document_sink.h"
#include "core/ui/automatic_copies.h"
#include "core/ui/desktop_document_sink.h"
#include "core/ui/first_run_dialog.h"
#include "core/ui/login_window.h"
#include "core/ui/main_window.h"
#include "core/ui/prompt.h"
#include "core/ui/report_progress_window.h"
#include "core/ui/run_command.h"
#include "core/ui/window_memory.h"
#include "core/ui/user_directory_window.h"
#include "core/update_check.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <optional>

namespace Startup {

namespace {

// A first run has no settings file anywhere: ask for the administrator,
// create the database in the user's data folder and write the settings.
// Returns the settings file, or empty when the user gave up.
QString firstRun()
{
    const QString folder = AppSettings::userDataFolder();
    const QString databasePath = QDir(folder).filePath(DatabaseSetup::fileName());
    if (!QFileInfo::exists(databasePath)) {
        FirstRunDialog dialog;
        for (;;) {
            if (dialog.exec() != QDialog::Accepted)
                return {};
            if (runCommand(&dialog, [&] { DatabaseSetup::create(databasePath, dialog.adminName(), dialog.password()); }))
                break;
        }
    }
    AppSettings::write(AppSettings::userFilePath(), folder);
    return AppSettings::userFilePath();
}

} // namespace

bool loadQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

namespace {

// What the program holds while it runs, in the order it is made.
struct Session {
    // Held for as long as the program runs, and let go last.
    std::unique_ptr<DatabaseLock> lock;
    std::unique_ptr<Database> db;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfmMain> fmMain;
    // None when the database may not be written. Last, so the program ends
    // only once a copy being made is finished.
    std::unique_ptr<AutomaticCopies> copies;
};

// A server that wants a password the user's ~/.pgpass does not hold gets it
// asked for; it is kept nowhere.
std::unique_ptr<Database> openDatabase(const QString &location, Database::Access access)
{
    try {
        return std::make_unique<Database>(location, access);
    } catch (const DbError &e) {
        std::optional<ServerAddress> address = ServerAddress::parse(location);
        if (!address || !e.message().contains(QLatin1String("password"), Qt::CaseInsensitive))
            throw;
        bool given = false;
        address->password = QInputDialog::getText(nullptr, QStringLiteral("Tavrenix"),
                                                  QStringLiteral("Пароль пользователя %1 на сервере %2:")
                                                      .arg(address->user, address->host),
                                                  QLineEdit::Password, {}, &given);
        if (!given)
            throw;
        return std::make_unique<Database>(address->locationWithPassword(), access);
    }
}

// Everything from the settings up to the main window. Returns the exit code
// when the program ends before its main window (no database, login
// cancelled); any error thrown here reaches the caller's guard.
std::optional<int> open(Session &session, const std::function<void(TfmMain &)> &registerWindows,
                        const std::function<void(Database &)> &tidy)
{
    QString settingsPath = AppSettings::locate();
    if (settingsPath.isEmpty()) {
        settingsPath = firstRun();
        if (settingsPath.isEmpty())
            return 0;
    }
    const AppSettings settings(settingsPath);
    WindowMemory::useFileBeside(settingsPath);
    if (!settings.onServer() && !QFileInfo::exists(settings.databasePath())) {
        Prompt::info(nullptr, QStringLiteral("Не найден файл Tavrenix.db!\n%1")
                                  .arg(QDir::toNativeSeparators(QFileInfo(settings.databasePath()).absolutePath())));
        return 1;
    }

    if (!settings.onServer()) {
        // Another program's file is refused before anything of it changes;
        // a second program on the salon's file is refused by its lock, so
        // that neither works on a file the other may replace or restore.
        SalonCheck::requireSalonFile(settings.databasePath());
        session.lock = std::make_unique<DatabaseLock>(settings.databasePath());
    }
    const Database::Access access = Database::accessAllowed(settings.databasePath());
    session.db = openDatabase(settings.databasePath(), access);
    Schema::migrate(*session.db);
    DatabaseSetup::requireUsers(*session.db);
    if (access == Database::Access::Read)
        Prompt::info(nullptr, QStringLiteral("Нет права записи в файл базы данных или в его папку:\n%1\n"
                                             "Программа открыта только для просмотра, изменения не сохранятся.")
                                  .arg(QDir::toNativeSeparators(settings.databasePath())));
    else if (tidy)
        tidy(*session.db);
    session.dm = std::make_unique<TDM>(*session.db);
    // A server's salon is copied by the server's own means, not by every workstation.
    if (access == Database::Access::Write && !settings.onServer()) {
        session.copies = std::make_unique<AutomaticCopies>(settings.databasePath(), settings.backupFolder());
        session.copies->startOfDay();
    }

    // Printed documents open in the desktop's office suite, and a long build
    // shows its progress; temporary documents of earlier printing go.
    static DesktopDocumentSink desktopSink;
    DocumentSink::setCurrent(&desktopSink);
    TA7Rep::setProgressFactory([] { return std::make_unique<TA7Progress>(); });
    DeleteDir(DocumentFolders::outputFolder());

    UpdateCheck::runOnce(settings);

    TfmVhod fmVhod(*session.dm);
    if (fmVhod.exec() != QDialog::Accepted)
        return 0;
    session.fmMain = std::make_unique<TfmMain>(*session.dm, fmVhod.rights());
    TfmMain &fmMain = *session.fmMain;
    registerWindows(fmMain);
    fmMain.fmSpravkaUser()->userKod = fmVhod.userKod();
    // Where the user left it, or maximised the first time.
    if (WindowMemory::keepGeometry(&fmMain))
        fmMain.show();
    else
        fmMain.showMaximized();
    // The day starts in the appointment book, when the program has one.
    if (fmMain.action(MenuCommand::ZurnalZakazov)->isEnabled())
        fmMain.run(MenuCommand::ZurnalZakazov);
    return std::nullopt;
}

} // namespace

int run(QApplication &app, const std::function<void(TfmMain &)> &registerWindows,
        const std::function<void(Database &)> &tidy)
{
    loadQtTranslations(app);
    Session session;
    std::optional<int> ended;
    // A database that opens but fails on its first reading (a missing table,
    // damaged pages) is told to the user, and the program ends cleanly.
    if (!runCommand(nullptr, [&] { ended = open(session, registerWindows, tidy); }))
        return 1;
    if (ended)
        return *ended;
    const int code = app.exec();
    if (session.copies)
        session.copies->endOfDay();
    return code;
}

} // namespace Startup
