/*
 * Shows the common refusal when a right is missing and hands back the answer unchanged.
 */
#include "core/ui/require_right.h"

#include "core/rights.h"
#include "core/ui/prompt.h"

bool requireRight(bool granted, QWidget *parent)
{
    if (!granted)
        Prompt::info(parent, noRightsMessage());
    return granted;
}
