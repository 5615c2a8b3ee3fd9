#pragma once

#include "core/ui/command_panel.h"

#include <QAction>

// The small catalogues (discount cards, cash articles, the production
// calendar) have no printed list: their context menu offers no "Печать"
// that would do nothing.
inline void withoutPrint(CommandPanel &commands)
{
    commands.action(QStringLiteral("print"))->setVisible(false);
    commands.action(QStringLiteral("printLine"))->setVisible(false);
}
