#pragma once

class QApplication;

namespace Startup {

// The program's start: settings, the database (made on a first run), the
// update check, the login and the main window; returns the exit code.
int run(QApplication &app);

} // namespace Startup
