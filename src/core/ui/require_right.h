#pragma once

class QWidget;

// Every command that a right gates starts here: without the right the user
// sees the common refusal and the command does nothing else.
// Returns `granted`.
bool requireRight(bool granted, QWidget *parent);
