#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;

// The confirming and cancelling buttons at the foot of a dialog: Enter
// presses the first, Escape the second. Their object names are "ok" and
// "cancel" so tests and callers can find them. No cancel text, no cancel
// button. The dialog's Tab follows its layout (see tabInReadingOrder).
QDialogButtonBox *dialogButtons(QDialog *dialog, const QString &confirm, const QString &cancel = {});

// A title bar with the caption and the close box only.
void plainTitleBar(QDialog *dialog);

// Makes Tab go through the dialog's controls in reading order, whatever
// order they were made in: each layout top to bottom and left to right
// within a row, a column of fields or a box read through before the next.
// Set each time the dialog shows, when its layouts have placed everything;
// a control hidden then (or off the current page) keeps its place.
void tabInReadingOrder(QDialog *dialog);
