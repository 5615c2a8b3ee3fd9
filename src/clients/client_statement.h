#pragma once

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
