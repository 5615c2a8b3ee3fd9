/*
 * Keeps prepared SQLite statements by their text in a hash with a size limit. take() removes a
 * statement from the hash so only one reader holds it, and giveBack() resets and unbinds it before
 * keeping it again.
 */
#include "core/db/sqlite_statements.h"

#include <sqlite3.h>

SqliteStatements::~SqliteStatements()
{
    clear();
}

sqlite3_stmt *SqliteStatements::take(const QString &sql)
{
    const auto found = m_kept.constFind(sql);
    if (found == m_kept.constEnd())
        return nullptr;
    sqlite3_stmt *statement = found.value();
    m_kept.erase(found);
    return statement;
}

void SqliteStatements::giveBack(const QString &sql, sqlite3_stmt *statement)
{
    if (!statement)
        return;
    // A reset ends the statement's read of the file: a kept statement holds
    // no lock and no snapshot.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // When a statement of that text is already kept, or keeping is off, the statement given back
    // is finalized.
    if (m_most <= 0 || m_kept.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    // A full cache is emptied whole rather than one statement at a time.
    if (m_kept.size() >= m_most)
        clear();
    m_kept.insert(sql, statement);
}

void SqliteStatements::clear()
{
    for (sqlite3_stmt *statement : std::as_const(m_kept))
        sqlite3_finalize(statement);
    m_kept.clear();
}

void SqliteStatements::keepAtMost(int most)
{
    m_most = most;
    if (m_kept.size() > m_most)
        clear();
}
