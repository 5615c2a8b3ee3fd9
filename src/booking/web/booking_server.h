#pragma once

#include "booking/web/form_token.h"
#include "booking/web/request_limit.h"
#include "core/directories/online_booking_settings.h"

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QHostAddress>

#include <chrono>
#include <functional>

class Database;
struct BookingReply;

// The salon's booking page and its JSON API over one connection to the
// salon's database (see README, "The online booking page"). Every answer
// carries a strict content policy; a body over MaxBody, an address over its
// requests a minute and a form without our token are turned away before
// anything is read or written.
class BookingServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    static constexpr qsizetype MaxBody = 8 * 1024;

    explicit BookingServer(Database &db, QObject *parent = nullptr);
    ~BookingServer() override;

    // Listens on `address`:`port` (0: a free port); the port taken, or 0
    // with the reason in `error`. A connection that sends more than a
    // request may hold before its answer is cut off with 413 as the bytes
    // arrive, never gathered in memory.
    quint16 open(const QHostAddress &address, quint16 port, QString *error = nullptr);

    // Behind a reverse proxy on this computer every request comes from the
    // loopback: the visitor's address is then taken from X-Real-IP, and the
    // scheme of the cancel link from X-Forwarded-Proto. Off by default, so
    // a visitor cannot name an address of their choosing.
    void setTrustProxy(bool trust) { m_trustProxy = trust; }
    // How long a connection may take to send a whole request (30 seconds);
    // set before open().
    void setRequestTime(std::chrono::milliseconds time) { m_requestTime = time; }
    // Tests fix the clock; the service runs on the computer's.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    BookingReply answer(const QHttpServerRequest &request);
    BookingReply route(const QHttpServerRequest &request, const QString &address, const QDateTime &now);
    BookingReply apiServices(const QDateTime &now);
    BookingReply apiMasters(const QHttpServerRequest &request);
    BookingReply apiSlots(const QHttpServerRequest &request, const QDateTime &now);
    BookingReply apiBook(const QHttpServerRequest &request, const QString &address, const QDateTime &now);
    BookingReply apiCancel(const QHttpServerRequest &request, const QDateTime &now);
    BookingReply pageStep(const QHttpServerRequest &request, const QDateTime &now);
    BookingReply pageBook(const QHttpServerRequest &request, const QString &address, const QDateTime &now);
    BookingReply pageCancelForm(const QHttpServerRequest &request, const QDateTime &now);
    BookingReply pageCancel(const QHttpServerRequest &request, const QDateTime &now);
    BookingReply html(const QString &body, int status = 200) const;
    QString visitorAddress(const QHttpServerRequest &request) const;
    QString cancelLink(const QHttpServerRequest &request, const QString &token) const;
    void send(const QHttpServerRequest &request, QTcpSocket *socket, const BookingReply &reply);

    Database &m_db;
    FormToken m_formToken;
    RequestLimit m_limit;
    bool m_trustProxy = false;
    std::chrono::milliseconds m_requestTime{30000};
    std::function<QDateTime()> m_clock;
    // Read once per request: a change made in the program counts from the next one.
    OnlineBookingSettings m_settings;
};
