#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class Database;
class QJsonObject;

// The log of every write to the salon's tables (table AUDITLOG). The
// database writes it itself, row by row, in the statement that changes the
// row: triggers on each table record who, when, where, the row's key, the
// kind of write and each changed column's value before and after. So no
// command can write around it, a rolled-back command leaves no log rows, and
// a killed program never leaves a change without its log. A password hash
// never enters it: its change is recorded without values.
//
// Who writes is a property of the connection: the operating-system user
// until setUser() names the logged-in user (or «Онлайн-запись» for the
// booking page).
namespace AuditLog {

// The name the log gives writes of the booking page.
QString onlineBookingUser();
// The operating-system user running the program.
QString systemUser();

// Readies a connection that may write: its session (user, workstation) and,
// in a file, the triggers of this connection, made from the tables as they
// are in the file (a file's triggers live as long as its connection, so a
// file opened by another program is never bound to ours). Called when the
// connection opens and again after the schema changed.
void prepare(Database &db);
// Takes a file connection's triggers away, until the next prepare(): a
// schema step that drops or rebuilds a table's columns would find them
// naming the columns. Nothing on a server.
void withdraw(Database &db);
// The triggers of a database on a server, kept in it: made or remade for
// every table at the end of an upgrade.
void installServerTriggers(Database &db);

void setUser(Database &db, const QString &user);
// Writes from now on are dated `moment` instead of the clock's time (the
// demo salon's days); an invalid moment returns to the clock.
void setMoment(Database &db, const QDateTime &moment);
// Off, this connection's writes go unrecorded: a whole salon copied in
// (its own log comes with it), the demo's years before its last month.
void setRecording(Database &db, bool on);

// Recording paused for the scope of the guard.
class Pause
{
public:
    explicit Pause(Database &db);
    ~Pause();
    Pause(const Pause &) = delete;
    Pause &operator=(const Pause &) = delete;

private:
    Database &m_db;
};

struct Change {
    QString column;        // as the schema spells it
    QJsonValue before;     // as `dataset` prints the column's values; null for none
    QJsonValue after;
    bool hidden = false;   // changed, values not recorded (a password hash)
};

struct Entry {
    qint64 kod = 0;
    QDateTime moment;
    QString user;
    QString workstation;
    QString table;         // as the schema spells it
    qint64 key = 0;
    QString action;        // "insert", "update" or "delete"
    QList<Change> changes; // in the table's column order
};

struct Filter {
    QDate from;                   // invalid: no bound
    QDate to;
    QString table;                // empty: any
    std::optional<qint64> key;
    QString user;                 // empty: anyone
    bool newestFirst = false;
};

// The entries the filter lets through. A table the salon has no such name
// for is refused with a DomainError.
QList<Entry> read(const Database &db, const Filter &filter);
// The users the log names, in order.
QStringList users(const Database &db);

// {"moment", "user", "workstation", "table", "key", "action",
//  "changes": {"COLUMN": [before, after]}}
QJsonObject json(const Entry &entry);

// Russian captions for the window: a table's, a column's (the column's own
// name when it has none), an action's.
QString tableCaption(const QString &table);
QString columnCaption(const QString &table, const QString &column);
QString actionCaption(const QString &action);
// A value as the window shows it.
QString shown(const QJsonValue &value);

} // namespace AuditLog
