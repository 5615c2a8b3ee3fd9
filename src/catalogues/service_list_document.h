#pragma once

#include <QDateTime>
#include <QString>

class DocumentSink;
class TDM;

namespace ServiceListDocument {

// The whole service catalogue, "Услуги.xlsx", whatever a window has
// searched for: the groups and services in the order of the catalogue's
// tree, a group in bold with its key and name, a service with its key,
// name, duration, cost price, price, the employee's percent and the
// promotion in force at `dt` (or the note that no discounts or promotions
// apply). Returns the file written.
QString print(const TDM &dm, const QDateTime &dt, DocumentSink *sink = nullptr);

} // namespace ServiceListDocument
