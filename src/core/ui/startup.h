#pragma once

#include <functional>

class QApplication;
class TfmMain;

namespace Startup {

// The program's start: settings, the database (made on a first run), the
// update check, the login and the main window, which registerWindows
// gives the subsystems' windows; returns the exit code.
int run(QApplication &app, const std::function<void(TfmMain &)> &registerWindows);

} // namespace Startup
