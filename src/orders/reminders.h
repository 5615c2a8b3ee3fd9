#pragma once

#include "core/data_module.h"
#include "core/db/dataset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

class Database;

// «Напоминания»: the bookings of a day, each with the client's phone and a
// ready text to read out or send, and a tick for the client told. With the
// salon's SMS gateway configured the ticked ones are sent through it, and
// each answer is kept beside the tick (table REMINDER, one row per order).
namespace Reminders {

// The text a client hears or reads: the day, the time, the master, the
// services and the salon with its phone.
struct Visit {
    QDate day;
    QTime time;
    QString master;
    QStringList services;
    QString salon;       // SMAIN.NAME
    QString salonPhone;  // SMAIN.TEL
};
QString text(const Visit &visit);

// The phone as an SMS gateway takes it: its digits alone; empty when it
// holds too few to be a phone.
QString gatewayPhone(const QString &phone);

// The gateway's address with {phone} and {text} put in, percent-encoded
// (a text's spaces, «», commas and Cyrillic letters all travel safely).
QString gatewayAddress(const QString &pattern, const QString &phone, const QString &text);

// Ticks (told) or clears the tick of an order's reminder, recording who and when.
void setTold(Database &db, qint64 kod_zplan, bool told, const QString &user, const QDateTime &at);

// What the gateway answered to one sending: its HTTP status (0 when no
// answer came) and the start of its body. Only an answer of the 2xx kind
// counts as sent (SentAt); any other is kept for the user to read and the
// booking may be sent again.
void recordAnswer(Database &db, qint64 kod_zplan, const QDateTime &at, int status, const QString &body);

// dbReminders: the day's pre-booked orders in time order (cancelled
// online bookings left out) with kod (the order), zakaznomer,
// zakaztimebegin, CLIENTFIO, phone, WORKNAME, services, online (made by the
// booking page), told, ToldAt, ToldBy, sent, SentAt, Answer and text.
Dataset dbReminders(const Database &db, const QDate &day);

QList<DatasetDef> reminderDatasets();

// Saves the day's list as a spreadsheet and returns the file.
QString exportList(const TDM &dm, const QDate &day);

} // namespace Reminders
