#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

class ChangeNotice;
class SqliteStatements;

// The one connection to the salon's database file. Opening it sets the
// journal to WAL and installs the text functions that ignore letter case in
// any alphabet (see sqlite_dialect.h). The schema is not touched here:
// Schema::migrate does that.
class Database
{
public:
    enum class Access {
        Write,
        // Reads the file as it is and never writes to it, not even its
        // journal mode: for a file that is only looked at, or one in a
        // folder the user may not write to.
        Read,
    };
    explicit Database(const QString &filePath, Access access = Access::Write);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QSqlDatabase connection() const;
    QString filePath() const { return m_filePath; }
    bool readOnly() const { return m_access == Access::Read; }

    // Write when the file and its folder may be written (SQLite keeps its
    // journal beside the file), otherwise Read.
    static Access accessAllowed(const QString &filePath);

    // Nesting depth of Transaction guards; 0 outside any.
    int transactionDepth() const { return m_depth; }

    // Announces the tables each landed write changed.
    ChangeNotice &changes() const { return *m_changes; }

    // The file connection's statements kept prepared (see sqlite_statements.h).
    SqliteStatements &statements() const { return *m_statements; }

private:
    friend class Transaction;
    QString m_filePath;
    QString m_name;
    Access m_access;
    int m_depth = 0;
    std::unique_ptr<ChangeNotice> m_changes;
    std::unique_ptr<SqliteStatements> m_statements;
};
