#pragma once

#include <functional>

class Database;
class QApplication;
class QCoreApplication;
class TfmMain;

namespace Startup {

// The program's start: settings, the database (made on a first run), the
// update check, the login and the main window, which registerWindows
// gives the subsystems' windows; returns the exit code. `tidy` gets a
// database that may be written as soon as it is open and up to date, to
// clear what an earlier run that ended without warning left half done.
int run(QApplication &app, const std::function<void(TfmMain &)> &registerWindows,
        const std::function<void(Database &)> &tidy = {});

// Qt's own texts (the buttons of message boxes, the context menu of a text
// box) in Russian, from the translations Qt is installed with; false when
// they are missing, and Qt then speaks English.
bool loadQtTranslations(QCoreApplication &app);

} // namespace Startup
