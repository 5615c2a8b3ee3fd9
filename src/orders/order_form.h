#pragma once

#include <QString>

class Database;
class DocumentSink;

// The printed order, "Заказ.xlsx": the salon's details, the client, the
// order's number and start, every service and goods line at full price
// whether performed or not, and the master. Returns the document written,
// or an empty string when there is no order `kod`.
QString printOrder(const Database &db, qint64 kod, DocumentSink *sink = nullptr);
