/*
 * Ties a window to the database's change notices: a notice naming any watched table reloads the
 * window through runCommand when it is visible, or marks it stale when it is hidden. Notices are
 * ignored while heldOff runs a command.
 */
#include "core/ui/change_watch.h"

#include "core/db/change_notice.h"
#include "core/db/database.h"
#include "core/ui/run_command.h"

#include <QScopedValueRollback>
#include <QWidget>

ChangeWatch::ChangeWatch(QWidget *window, const Database &db, const QStringList &tables,
                         std::function<void()> reload, std::function<void()> markStale)
    : QObject(window)
    , m_window(window)
    , m_reload(std::move(reload))
    , m_markStale(std::move(markStale))
{
    for (const QString &table : tables)
        m_tables.insert(table.toUpper());
    connect(&db.changes(), &ChangeNotice::tablesChanged, this, &ChangeWatch::tablesChanged);
}

void ChangeWatch::heldOff(const std::function<void()> &command)
{
    // The rollback restores the earlier value even if the command throws, and a nested heldOff
    // keeps the watch held until the outermost call returns.
    const QScopedValueRollback held(m_held, true);
    command();
}

void ChangeWatch::tablesChanged(const QSet<QString> &tables)
{
    if (m_held || !tables.intersects(m_tables))
        return;
    if (m_window->isVisible())
        runCommand(m_window, m_reload);
    else
        m_markStale();
}
