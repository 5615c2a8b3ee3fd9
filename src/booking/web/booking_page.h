#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// The booking page's HTML, one step at a time: service, master, day and
// time, the visitor's name and phone, the confirmation. Every text that
// comes from the database or the visitor is escaped here; the pages load
// nothing but /style.css and carry no script, so they work on any phone
// and under the strictest content policy.
namespace OnlineBooking {
struct HeldBooking;
}

namespace BookingPage {

struct Choice {
    qint64 kod = 0;
    QString label;   // "Стрижка · 60 мин · 1 500,00 ₽", a master's name
};

// What the visitor has chosen so far; a field that is 0 or invalid is not chosen yet.
struct Path {
    qint64 service = 0;
    QString serviceName;
    qint64 master = -1;   // 0: any master; -1: not chosen
    QString masterName;
    QDate date;
    QTime time;
};

QString page(const QString &title, const QString &body);

QString services(const QString &intro, const QList<Choice> &services);
QString masters(const Path &path, const QList<Choice> &masters);
// The days a visit may be booked on, and the free times of the chosen day.
QString days(const Path &path, const QList<QDate> &days, const QList<QTime> &slots);

struct Visitor {
    QString name;
    QString phone;
    bool consent = false;
};
QString form(const Path &path, const Visitor &visitor, const QByteArray &formToken, const QString &error);
QString booked(const Path &path, qint64 number, const QString &masterName, const QString &cancelLink);

QString cancelForm(const QString &token, const OnlineBooking::HeldBooking &held, const QByteArray &formToken,
                   const QString &error);
QString cancelled();
// A refusal with a link back to the start.
QString message(const QString &heading, const QString &text);

QByteArray styleSheet();

} // namespace BookingPage
