#pragma once

class Database;

// Every command that writes runs inside one of these: commit() makes the
// whole command land; leaving the scope without it (a refusal, an exception)
// rolls all of it back. Guards nest: an inner one is a savepoint, so a
// command may call another command.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    void exec(const char *sql);
    Database &m_db;
    int m_level;
    bool m_done = false;
};
