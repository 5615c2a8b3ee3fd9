#pragma once

// Gives a new control its object name where it is made, so a constructor's
// initialiser list can name every field: tests and the window memory find
// controls by these names.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(name);
    return widget;
}
