#pragma once

#include "core/period.h"

#include <QDate>
#include <QString>

class Database;
class DocumentSink;

// The client statement, "Сведения о клиенте": the client's details, the
// subscriptions sold, the services and goods of the client's orders, the
// payments, and the totals ordered, paid and the balance. Every line marked
// done counts, whatever its order's state, so the balance here may differ
// from the directory's, which counts only completed orders.
//
// Returns the document written, or an empty string when there is no client
// `kod`. DomainError when the template is missing or the document cannot be
// saved.
QString XLSSvedClient(const Database &db, qint64 kod, DocumentSink *sink = nullptr);

// The part of a client's history a statement covers, for the best clients
// report: the subscriptions sold and the orders dated in the days,
// every line of them as the report counts it, or with `completedOnly` the
// lines marked done of completed orders; the payments from the first day
// up to the end of the last (a payment at midnight after it belongs to the
// next day).
struct StatementPeriod {
    Period days;
    bool completedOnly = false;
};

// The statement of client `kod` for a period, as above.
QString XLSSvedClient(const Database &db, qint64 kod, const StatementPeriod &period, DocumentSink *sink = nullptr);
