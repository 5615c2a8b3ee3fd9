#pragma once

#include <QHash>
#include <QString>

struct sqlite3_stmt;

// The statements a file connection has run and let go, kept prepared by
// their text: a window that reads the same day, client or dataset again
// takes its statements back instead of having SQLite parse and plan each
// anew. A statement is handed out to one reader at a time; a second reader
// of the same text meanwhile prepares its own. SQLite prepares a kept
// statement again by itself when the schema changed under it.
class SqliteStatements
{
public:
    SqliteStatements() = default;
    ~SqliteStatements();
    SqliteStatements(const SqliteStatements &) = delete;
    SqliteStatements &operator=(const SqliteStatements &) = delete;

    // A kept statement of that text, now the caller's; null when none is kept.
    sqlite3_stmt *take(const QString &sql);
    // Takes a statement back once its reader is done: reset, its values
    // unbound, kept for the next reader of its text.
    void giveBack(const QString &sql, sqlite3_stmt *statement);
    // Finalizes every kept statement: before the connection closes.
    void clear();

    int kept() const { return int(m_kept.size()); }
    // Texts made up at run time (a filter's columns, a list of keys) would
    // keep the cache growing: past `most` texts it starts afresh. 0 keeps
    // none, to measure what keeping saves.
    void keepAtMost(int most);

private:
    QHash<QString, sqlite3_stmt *> m_kept;
    int m_most = 400;
};
