#pragma once

#include <QVariant>

class QCheckBox;
class QComboBox;
class QHeaderView;
class QLineEdit;
class QTabBar;
class QWidget;

// What the program remembers for its user between runs: the main window's
// size and place, each list's column widths and order, the last filters of
// each directory and journal and the last period of each report. It lives
// in Tavrenix-user.ini beside the settings file, so a portable copy carries
// its own. Until a file is chosen nothing is remembered (tests, the command
// line).
namespace WindowMemory {

// Chooses the file beside `settingsFile`; an empty path switches memory off.
void useFileBeside(const QString &settingsFile);
bool isOn();

// A value kept under the window's name, e.g. ("fmKassa", "kassamoney").
QVariant value(const QWidget *window, const QString &key, const QVariant &fallback = {});
void setValue(const QWidget *window, const QString &key, const QVariant &value);

// Puts back the columns last left in `header` and returns true, or returns
// false when there are none (or they were saved for other columns); from
// then on every move or resize of a column is kept.
bool keepColumns(QHeaderView *header);
// The two halves of keepColumns, for a view that keeps only the widths the
// user set rather than every change of them (a tree fitting its columns to
// the window).
bool restoreColumns(QHeaderView *header);
void saveColumns(const QHeaderView *header);
// A filter of a directory or journal: when the control is first shown, puts
// back its last choice, tick or text, and keeps it from then on as it
// changes. The control is known by its objectName within its window.
void keepFilter(QComboBox *choice);
void keepFilter(QCheckBox *tick);
void keepFilter(QLineEdit *text);
void keepFilter(QTabBar *page);
// Puts back the window's last size and place and returns true, or returns
// false when there are none; from then on they are kept as they change.
bool keepGeometry(QWidget *window);

} // namespace WindowMemory
