#pragma once

#include "support/window_driver.h"

#include <QPointer>

// Like onNextModal, but the dialog is closed after the step when the step
// left it open (a failed check returns early), so a failing test ends
// instead of waiting on a dialog nobody closes.
inline void onNextDialog(std::function<void(QWidget *)> step)
{
    onNextModal([step](QWidget *dialog) {
        QPointer<QWidget> guard(dialog);
        step(dialog);
        if (guard && guard->isVisible())
            guard->close();
    });
}
