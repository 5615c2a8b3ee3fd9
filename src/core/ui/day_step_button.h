#pragma once

#include <functional>

class QToolButton;
class QWidget;

// The «<» or «>» button of a day journal (days -1 or +1): named
// previousDay or nextDay, it runs `step`, and so do Alt+← or Alt+→ anywhere
// in the journal; its hint names the key.
QToolButton *dayStepButton(QWidget *journal, int days, std::function<void()> step);
