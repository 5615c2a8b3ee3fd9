#pragma once

#include "booking/web/booking_server.h"
#include "core/db/audit_log.h"
#include "core/db/sql_query.h"

#include "support/salon_rows.h"
#include "support/test_database.h"

#include <QDateTime>
#include <QHostAddress>

#include <memory>

// A salon open 9:00 to 20:00 in 15-minute slots whose page offers a one-hour
// haircut by Анна and Белла, both on shift on Day; the clock stands at noon
// the day before. Its booking service listens on a free loopback port.
struct BookingSalon {
    static inline const QDate Day{2026, 3, 2};
    static inline const QDateTime Now{QDate(2026, 3, 1), QTime(12, 0)};

    TestDatabase t;
    Database &db = t.db();
    qint64 anna = SalonRows::employee(db, "Анна");
    qint64 bella = SalonRows::employee(db, "Белла");
    qint64 haircut = 0;
    QDateTime now = Now;
    std::unique_ptr<BookingServer> server;
    quint16 port = 0;

    BookingSalon()
    {
        SqlQuery::run(db, "update SPARAM set TIMESTART = 32400, TIMEEND = 72000, TIMEIND = 900, ZAKAZNOMER = 41");
        SalonRows::shift(db, anna, Day);
        SalonRows::shift(db, bella, Day);
        SqlQuery::run(db, "update SWORK set ONLINE = 1");
        haircut = SqlQuery(db, "insert into SSERVICE (KOD_TOP, TTOP, SERVICENAME, SERVICETIME, SERVICESUMMA, SERVICEPRICE,"
                               " ONLINE) values (-1, 0, 'Стрижка', 3600, 15005000, 15005000, 1)")
                      .insert();
        AuditLog::setUser(db, AuditLog::onlineBookingUser());
        server = std::make_unique<BookingServer>(db);
        server->setClock([this] { return now; });
        port = server->open(QHostAddress::LocalHost, 0);
    }

    qint64 count(const char *sql) const { return SqlQuery::scalar(db, sql).toLongLong(); }

    // Every table a booking writes to, and the log of every write.
    QList<qint64> written() const
    {
        return {count("select count(*) from ZPLAN"), count("select count(*) from SCLIENT"), count("select count(*) from ZSERVICE"),
                count("select count(*) from ONLINEBOOKING"), count("select count(*) from AUDITLOG"),
                count("select count(*) from ONLINEBOOKING where CancelledAt is not null")};
    }
};
