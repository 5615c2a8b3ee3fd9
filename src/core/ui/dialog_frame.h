#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;

// The confirming and cancelling buttons at the foot of a dialog: Enter
// presses the first, Escape the second. Their object names are "ok" and
// "cancel" so tests and callers can find them. No cancel text, no cancel
// button.
QDialogButtonBox *dialogButtons(QDialog *dialog, const QString &confirm, const QString &cancel = {});

// A title bar with the caption and the close box only.
void plainTitleBar(QDialog *dialog);
