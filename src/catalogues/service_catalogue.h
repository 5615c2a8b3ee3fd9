#pragma once

#include "core/money.h"

#include <QString>

class Database;

// What the service dialog saves for one service.
struct ServiceData {
    qint64 KOD_TOP = -1;           // the group, -1 for the top level
    QString SERVICENAME;
    QString SERVICECODE;
    qint64 SERVICETIME = 0;        // duration in seconds
    Money SERVICESUMMA;            // cost price
    Money SERVICEPRICE;            // sale price
    double SERVICEPRSALARY = 0;    // recommended percent for the employee; stored whole
    bool SERVICECANDISCOUNT = false;   // true: no discounts or promotions apply
    bool ONLINE = false;           // offered on the salon's online booking page
};

// The writes of the service catalogue (table SSERVICE, a tree of groups and services).
namespace ServiceCatalogue {

qint64 addGroup(Database &db, qint64 kod_top, const QString &name);
qint64 addService(Database &db, const ServiceData &service);
// Renames or moves a group; moving it takes its whole subtree along.
void editGroup(Database &db, qint64 kod, qint64 kod_top, const QString &name);
void editService(Database &db, qint64 kod, const ServiceData &service);
// Only marks the row deleted: orders, subscriptions and promotions keep
// naming it, and the children of a group keep their parent.
void remove(Database &db, qint64 kod);

} // namespace ServiceCatalogue
