/*
 * Runs every event delivery inside runCommand for the active window and returns the delivery's
 * result.
 */
#include "core/ui/guarded_application.h"

#include "core/ui/run_command.h"

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    runCommand(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
