#pragma once

#include <QDateTime>
#include <QString>

class DocumentSink;
class TDM;

namespace ServiceListDocument {

// The whole service catalogue, "Услуги.xlsx", whatever a window has
// searched for: one line per group and service in the catalogue's order,
// with the key, name, duration, cost price, price, the employee's percent
// and the promotion in force at `dt` (or the note that no discounts or
// promotions apply). Returns the file written.
QString print(const TDM &dm, const QDateTime &dt, DocumentSink *sink = nullptr);

} // namespace ServiceListDocument
