#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class Database;
class QWidget;

// Keeps what a window shows current. When a write lands in one of the
// tables it shows, made here or in any other window, a shown window reads
// its rows again at once and a hidden one is marked stale for its next
// showing. A window that reloads itself after its own command holds the
// watch off meanwhile, so it reads once.
class ChangeWatch : public QObject
{
    Q_OBJECT
public:
    ChangeWatch(QWidget *window, const Database &db, const QStringList &tables, std::function<void()> reload,
                std::function<void()> markStale);

    // Runs the window's own command with the watch held off.
    void heldOff(const std::function<void()> &command);

private:
    void tablesChanged(const QSet<QString> &tables);

    QWidget *m_window;
    QSet<QString> m_tables;
    std::function<void()> m_reload;
    std::function<void()> m_markStale;
    bool m_held = false;
};
