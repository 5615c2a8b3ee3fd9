#pragma once

#include "core/money.h"

#include <QList>
#include <QString>

class Database;

// One service of a subscription type, copied from the catalogue when saved.
struct SubscriptionTypeService {
    QString aservicename;
    qint64 aservicetime = 0;       // duration of one visit, seconds
    Money aservicesumma;           // cost of one visit
    Money aserviceprice;           // price of one visit within the type
    double aserviceprsalary = 0;   // percent for the employee; stored whole
};

// What the subscription type dialog saves.
struct SubscriptionTypeData {
    QString abonementname;
    qint64 abonementcount = 1;     // visits of each service, at least 1
    QList<SubscriptionTypeService> services;
};

// The writes of the subscription types (tables SABONEMENT and SASERVICE).
// Subscriptions already sold keep their own copies and are not touched.
namespace SubscriptionTypes {

qint64 add(Database &db, const SubscriptionTypeData &type);
// Rewrites the type's name, count and services.
void edit(Database &db, qint64 kod, const SubscriptionTypeData &type);
void remove(Database &db, qint64 kod);

// The price of one visit the type stores for a line of `count` visits sold
// for linePrice in all: kept to the four decimals of an amount, halves to
// even. When the count changes the line's price becomes this times the new
// count, so 5000 for 3 visits is 1666.6667 a visit and 6666.6668 for 4.
Money visitPrice(const Money &linePrice, qint64 count);

// A stored type as its dialog edits it: name, number of visits and its
// services with the price of one visit as stored, in the order they were
// saved. A type that is not there reads as an empty one.
SubscriptionTypeData read(const Database &db, qint64 kod);

} // namespace SubscriptionTypes
