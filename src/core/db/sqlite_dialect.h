#pragma once

#include <QString>

class ChangeNotice;
class QSqlDatabase;

// Everything that is SQLite's own lives here, so the domain's SQL stays in
// the portable subset and a server engine can be added beside this class.
namespace SqliteDialect {

// Pragmas of our connection, and lower(), upper() and LIKE replaced by
// versions that fold letter case in every alphabet: SQLite's own fold only
// ASCII, and "иванова" must find "Иванова". Registers the collation that
// caseless() names, which folds case the same way. A read-only connection
// keeps the file's journal mode as it is.
void prepareConnection(QSqlDatabase &db, bool readOnly = false);

// Makes every statement that would write on this connection fail.
void refuseWrites(QSqlDatabase &db);

// A text expression that compares, groups and sorts ignoring letter case in
// every alphabet: "Стрижка" = "стрижка" in =, GROUP BY and ORDER BY.
QString caseless(const QString &expression);

// Tells `notice` the table of every row a statement on this connection
// inserts, updates or deletes.
void reportWrites(QSqlDatabase &db, ChangeNotice *notice);

// Expression giving percent % of a money amount (ten-thousandths), rounded
// half to even at the fourth place like Money::percent.
QString moneyPercent(const QString &amount, const QString &percent);

// Expression giving year * 100 + month of a date or moment column.
QString yearMonthOf(const QString &expression);
// Expression giving the year of a date or moment column as an integer.
QString yearOf(const QString &expression);
// Expression giving the month (1..12) of a date or moment column.
QString monthOf(const QString &expression);

// The statement that sets the connection's page cache: pages, or kibibytes
// when negative. A large cache keeps a bulk load from rereading its own
// index pages.
QString cacheSizeStatement(qint64 setting);
// The statement that reads that setting back.
QString cacheSizeQuery();

// A moment expression moved on by a number of seconds, as a moment text.
QString addSeconds(const QString &moment, const QString &seconds);
// Seconds since midnight of a moment expression.
QString secondsOfDay(const QString &moment);

} // namespace SqliteDialect
