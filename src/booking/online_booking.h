#pragma once

#include "core/directories/online_booking_settings.h"
#include "core/errors.h"
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

class Database;

namespace OnlineBooking {
struct OfferedService { qint64 kod; QString name; int minutes; Money price; };
struct OfferedMaster { qint64 kod; QString name; };
struct Request { qint64 service = 0; qint64 master = 0; QDate date; QTime time;
                 QString name; QString phone; QString address; };
struct Booked { qint64 number; QString cancelToken; };
class SlotTaken : public DomainError { public: using DomainError::DomainError; };
class LimitReached : public DomainError { public: using DomainError::DomainError; };
QList<OfferedService> services(const Database &db, const QDateTime &now);
QList<OfferedMaster> masters(const Database &db, qint64 service);
QList<QTime> slots(const Database &db, qint64 service, qint64 master, const QDate &date, const QDateTime &now);
Booked book(Database &db, const Request &request, const QDateTime &now);
void cancel(Database &db, const QString &token, const QDateTime &now);
OnlineBookingSettings settings(const Database &db);
}
