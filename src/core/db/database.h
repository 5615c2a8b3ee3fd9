#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

class ChangeNotice;

// The one connection to the salon's database file. Opening it sets the
// journal to WAL and installs the text functions that ignore letter case in
// any alphabet (see sqlite_dialect.h). The schema is not touched here:
// Schema::migrate does that.
class Database
{
public:
    explicit Database(const QString &filePath);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QSqlDatabase connection() const;
    QString filePath() const { return m_filePath; }

    // Nesting depth of Transaction guards; 0 outside any.
    int transactionDepth() const { return m_depth; }

    // Announces the tables each landed write changed.
    ChangeNotice &changes() const { return *m_changes; }

private:
    friend class Transaction;
    QString m_filePath;
    QString m_name;
    int m_depth = 0;
    std::unique_ptr<ChangeNotice> m_changes;
};
