#pragma once

#include <QApplication>

// The program's application object. An error that escapes a window's own
// handling (a reading of a damaged page in a redraw, a slot that forgot
// runCommand) is caught where every event is delivered and shown like the
// error of a command, instead of ending the program.
class GuardedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};
