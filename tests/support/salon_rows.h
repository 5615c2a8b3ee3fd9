#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>

class Database;

// Small fixture rows written straight into the tables the directory datasets
// read but whose commands live elsewhere (orders, cash rows, deliveries,
// sold subscriptions, shifts).
namespace SalonRows {

Money rub(const char *amount);   // "1234.56"

qint64 client(Database &db, const QString &name, qint64 number);
qint64 order(Database &db, qint64 client, int zakaztype, const QDate &day = QDate(2026, 3, 2));
void serviceLine(Database &db, qint64 order, Money price, double skidka, double zaction, bool ch = true);
void goodsLine(Database &db, qint64 order, Money price, int count, double skidka, bool ch = true);
void cash(Database &db, qint64 client, Money summa);
// A sold subscription of `count` visits of services priced `prices`, with a discount percent.
qint64 subscription(Database &db, qint64 client, int count, double discount, const QList<Money> &prices);

// A delivery (receipt) of `count` pieces of a good under a waybill number,
// with its code "ВК-num" and article "А-num"; returns its key.
qint64 receipt(Database &db, qint64 good, qint64 count, qint64 num, Money buy = {}, Money sell = {});
// Writes `count` pieces off a delivery.
void writeOff(Database &db, qint64 delivery, qint64 good, qint64 count);

qint64 employee(Database &db, const QString &name);
qint64 shift(Database &db, qint64 employee, const QDate &day, int smenatype = 0);

} // namespace SalonRows
