#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

class Database;
class Money;
class PgStatement;
struct sqlite3;
struct sqlite3_stmt;

// A prepared statement on the salon's connection that throws DbError on any
// failure, so a command never goes on after a statement it depended on failed.
// Values are always bound, never pasted into the text. It steps SQLite's own
// statement: datasets read hundreds of thousands of values, and a QVariant
// made and copied for each by a general driver costs more than the query.
// On a server the same is done through libpq (see pg_statement.h), with the
// same binding rules and the same values read back.
class SqlQuery
{
public:
    SqlQuery(const Database &db, const QString &sql);
    ~SqlQuery();
    SqlQuery(const SqlQuery &) = delete;
    SqlQuery &operator=(const SqlQuery &) = delete;

    // Binds every occurrence of :name. QDate and QDateTime are stored as
    // "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS", Money as ten-thousandths,
    // bool as 0/1, a null QVariant as NULL.
    SqlQuery &bind(const QString &name, const QVariant &value);
    SqlQuery &bind(const QString &name, const Money &value);
    void exec();
    // Runs an insert and returns the key the database gave the new row.
    qint64 insert();

    // Moves to the next row of the result; false after the last.
    bool next();
    QVariant value(int index) const;
    QVariant value(const char *name) const { return value(indexOf(name)); }
    // A name known only at run time (a table's columns listed from the
    // schema), looked up the same way.
    QVariant value(const QString &name) const { return value(indexOf(name.toLatin1().constData())); }
    // The result's column of that name, ignoring case, looked up once per
    // statement. A name the result lacks, or has twice, is refused
    // (DbError): a misspelt or ambiguous name never reads as a silent null.
    int indexOf(const char *name) const;

    int columnCount() const;
    QString columnName(int index) const;
    // The engine's own statement, for a reader of many rows: one of the two is set.
    sqlite3_stmt *statement() const { return m_statement; }
    PgStatement *serverStatement() const { return m_server.get(); }

    // Runs a statement and returns the first column of its first row
    // (a null QVariant when there is no row).
    static QVariant scalar(const Database &db, const QString &sql,
                           std::initializer_list<std::pair<QString, QVariant>> params = {});
    // Runs a statement that returns no rows.
    static void run(const Database &db, const QString &sql,
                    std::initializer_list<std::pair<QString, QVariant>> params = {});

private:
    [[noreturn]] void fail() const;
    bool step();

    const Database *m_owner;
    QString m_sql;   // the kept statement's text, for giving it back
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    bool m_stepped = false;     // stepped since the last reset: binding must reset first
    bool m_pendingRow = false;  // exec() stepped onto the first row, next() has not yet handed it out
    bool m_hasRow = false;      // a row is current
    std::unique_ptr<PgStatement> m_server;
    mutable QList<std::pair<QByteArray, int>> m_names;   // names already looked up
};
