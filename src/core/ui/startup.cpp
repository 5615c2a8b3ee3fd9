#include "core/ui/startup.h"

#include "core/app_settings.h"
#include "core/data_module.h"
#include "core/database_setup.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/errors.h"
#include "core/reports/a7rep.h"
#include "core/reports/document_folders.h"
#include "core/reports/document_sink.h"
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
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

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

int run(QApplication &app, const std::function<void(TfmMain &)> &registerWindows)
{
    loadQtTranslations(app);
    QString settingsPath = AppSettings::locate();
    if (settingsPath.isEmpty()) {
        settingsPath = firstRun();
        if (settingsPath.isEmpty())
            return 0;
    }
    const AppSettings settings(settingsPath);
    WindowMemory::useFileBeside(settingsPath);
    if (!QFileInfo::exists(settings.databasePath())) {
        Prompt::info(nullptr, QStringLiteral("Не найден файл Tavrenix.db!\n%1")
                                  .arg(QDir::toNativeSeparators(QFileInfo(settings.databasePath()).absolutePath())));
        return 1;
    }

    std::unique_ptr<Database> db;
    if (!runCommand(nullptr, [&] {
            db = std::make_unique<Database>(settings.databasePath());
            Schema::migrate(*db);
        }))
        return 1;
    TDM dm(*db);

    // Printed documents open in the desktop's office suite, and a long build
    // shows its progress; temporary documents of earlier printing go.
    static DesktopDocumentSink desktopSink;
    DocumentSink::setCurrent(&desktopSink);
    TA7Rep::setProgressFactory([] { return std::make_unique<TA7Progress>(); });
    DeleteDir(DocumentFolders::outputFolder());

    UpdateCheck::runOnce(settings);

    TfmVhod fmVhod(dm);
    if (fmVhod.exec() != QDialog::Accepted)
        return 0;
    TfmMain fmMain(dm, fmVhod.rights());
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
    return app.exec();
}

} // namespace Startup
