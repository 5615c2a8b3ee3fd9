#pragma once

#include "core/db/dataset.h"
#include "core/money.h"
#include "support/salon_rows.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class Database;

// Fixture rows for the journal and report datasets, written with plain
// inserts: orders with their master and percents, lines with costs and
// subscription parts, cash rows, marks and bonuses.
namespace JournalRows {

using SalonRows::rub;

qint64 client(Database &db, const QString &name, bool deleted = false);
qint64 employee(Database &db, const QString &name, const QDate &hired, const QDate &dismissed = {},
                Money salary = {}, bool deleted = false);

struct Order {
    qint64 client = 0;
    qint64 master = 0;
    QDate day;
    int zakaztype = 2;
    Money prWork;           // the master's percent, kept as money
    QTime start = QTime(10, 0);
    qint64 seconds = 3600;
};
qint64 order(Database &db, const Order &o);

struct Line {
    QString name = QStringLiteral("Стрижка");
    Money price, cost;
    double skidka = 0, zaction = 0;
    Money prsalary;          // the line's own percent, kept as money
    qint64 abonement = 0;
    Money abonementPrice, abonementCost, abonementPr;
    bool ch = true;
};
void serviceLine(Database &db, qint64 order, const Line &line);
void goodsLine(Database &db, qint64 order, const QString &name, Money price, Money cost, int count, double skidka = 0,
               bool ch = true);

// A shift from `from` to `to`, or a day mark whose kind has the code `tp`.
void shift(Database &db, qint64 employee, const QDate &day, QTime from, QTime to);
void mark(Database &db, qint64 employee, const QDate &day, const char *tp);
void bonus(Database &db, qint64 employee, const QDate &day, Money amount, bool fine);
void calendar(Database &db, int year, int month, int hours);

qint64 cash(Database &db, const QDateTime &moment, Money amount, qint64 client = 0, bool inCash = true,
            qint64 salary = 0);
qint64 subscription(Database &db, qint64 client, int visits, Money discount, const QDate &from, const QDate &to,
                    const QList<Money> &prices);

// A value as the command line shows it: empty for an empty value, money
// and numbers plainly ("1234.5"), yes/no as 1/0, dates and times as text.
QString shown(const Dataset &dataset, int row, const QString &column);
// The first row whose column shows `value`; -1 when none.
int rowWhere(const Dataset &dataset, const QString &column, const QString &value);

} // namespace JournalRows
