#pragma once

#include <QString>

// The SQL that differs between the two engines a salon's database can live
// in: a file (SQLite) or a server (PostgreSQL). Each connection has one;
// domain SQL asks it for these expressions and stays portable otherwise.
class Dialect
{
public:
    enum class Kind { Sqlite, Postgres };
    explicit constexpr Dialect(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }
    bool isServer() const { return m_kind == Kind::Postgres; }

    // A text expression that compares, groups and sorts ignoring letter case
    // in every alphabet: "Стрижка" = "стрижка" in =, GROUP BY and ORDER BY.
    // Both engines' connections define the collation it names.
    static QString caseless(const QString &expression);
    // Expression giving percent % of a money amount (ten-thousandths),
    // rounded half to even at the fourth place like Money::percent. Both
    // engines' connections define the function it calls.
    static QString moneyPercent(const QString &amount, const QString &percent);

    // A text expression ordered by its characters' codes, as the file orders
    // text by default; the server's own order is its locale's. min() of
    // several spellings then picks the same one on both engines.
    QString byCodePoint(const QString &expression) const;

    // Expression giving year * 100 + month of a date or moment column.
    QString yearMonthOf(const QString &expression) const;
    // Expression giving the year of a date or moment column as an integer.
    QString yearOf(const QString &expression) const;
    // Expression giving the month (1..12) of a date or moment column.
    QString monthOf(const QString &expression) const;
    // A moment expression moved on by a number of seconds.
    QString addSeconds(const QString &moment, const QString &seconds) const;
    // Seconds since midnight of a moment expression.
    QString secondsOfDay(const QString &moment) const;

private:
    Kind m_kind;
};
