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

// What the salon's online booking page asks of the appointment book: the
// services and masters it offers, the free times of a day, and the booking
// and cancelling of a visit. A visitor sees only free times, never another
// client's name, phone or order. Every command is one transaction; a refusal
// writes nothing. book() and cancel() name the connection's user
// «Онлайн-запись» in the change log for its writes from then on: the page's
// program keeps a connection of its own.
namespace OnlineBooking {

struct OfferedService {
    qint64 kod;
    QString name;
    int minutes;
    Money price;   // the promotion in force at the moment asked applied
};
struct OfferedMaster {
    qint64 kod;
    QString name;
};
struct Request {
    qint64 service = 0;
    qint64 master = 0;   // 0: any master
    QDate date;
    QTime time;
    QString name;
    QString phone;
    QString address;     // the visitor's IP address
};
struct Booked {
    qint64 number;        // the order's number (ZPLAN.zakaznomer)
    QString cancelToken;  // given out once; only its hash is kept
    QString masterName;   // who takes the visit: the one found free for «любой мастер»
};

// The time asked for was taken by someone else meanwhile.
class SlotTaken : public DomainError
{
public:
    using DomainError::DomainError;
};
// The day's bookings from one address or one phone reached the limit.
class LimitReached : public DomainError
{
public:
    using DomainError::DomainError;
};

// The services ticked for the page and not deleted, by name.
QList<OfferedService> services(const Database &db, const QDateTime &now);
// The masters ticked for the page, at work and not deleted, who may do the
// service, by name; nothing for a service the page does not offer.
QList<OfferedMaster> masters(const Database &db, qint64 service);
// The times a visit for the service may begin that day: the master (0: any
// of them) on shift, free for the whole service, within the salon's hours,
// on the grid's slots, no sooner than the notice and no further than the
// days ahead allow. Empty for anything the page does not offer.
QList<QTime> slots(const Database &db, qint64 service, qint64 master, const QDate &date, const QDateTime &now);
// Books a pre-booked order for the visitor, the client found by phone (the
// last ten digits) or made. Refuses bad input (DomainError), a time no
// longer free (SlotTaken) and a visitor over the day's limits (LimitReached).
Booked book(Database &db, const Request &request, const QDateTime &now);
// Takes back the booking of the token while its visit has not begun.
void cancel(Database &db, const QString &token, const QDateTime &now);
// What a cancel link stands for, shown to its holder before cancelling.
struct HeldBooking {
    qint64 number = 0;
    QString service;
    QString master;
    QDateTime begin;
};
// The booking a token names while it stands; number 0 when there is none.
HeldBooking heldBy(const Database &db, const QString &token);
OnlineBookingSettings settings(const Database &db);

// The last ten digits of a phone as typed, or all of them when fewer.
QString phoneKey(const QString &phone);

} // namespace OnlineBooking
