#pragma once

#include <QString>

class DocumentSink;
class TDM;

namespace SubscriptionListDocument {

// The subscription types, "Абонементы.xlsx": one line per type in the
// order of the directory's list, with its name, its number of visits, its
// cost and its price for all the visits; the services of a type are not
// listed. Returns the file written.
QString print(const TDM &dm, DocumentSink *sink = nullptr);

} // namespace SubscriptionListDocument
