/*
 * Shows the notice only when the saved number differs from the entered one, filling %1 then %2.
 */
#include "core/ui/number_notice.h"

#include "core/ui/prompt.h"

namespace NumberNotice {

void tell(QWidget *parent, qint64 entered, qint64 saved, const QString &text)
{
    if (saved != entered)
        Prompt::info(parent, text.arg(entered).arg(saved));
}

} // namespace NumberNotice
