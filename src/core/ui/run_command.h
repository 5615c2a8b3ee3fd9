#pragma once

#include <functional>

class QWidget;

// Runs a command a window was asked for. A refusal of the salon's rules or
// an error of the database is shown to the user through Prompt and the
// window stays as it was; nothing thrown gets as far as Qt's event loop.
// Returns whether the command went through.
bool runCommand(QWidget *parent, const std::function<void()> &command);
