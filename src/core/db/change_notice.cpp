#include "core/db/change_notice.h"

void ChangeNotice::landed()
{
    if (m_pending.isEmpty())
        return;
    // Taken first: a window that reloads on the signal may write again.
    const QSet<QString> tables = std::exchange(m_pending, {});
    Q_EMIT tablesChanged(tables);
}
