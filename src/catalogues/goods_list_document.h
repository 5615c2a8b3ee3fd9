#pragma once

#include <QString>

class DocumentSink;
class TDM;

namespace GoodsListDocument {

// The goods list, "Материалы.xlsx": every good (no groups) in the table's
// order with its internal code, article and prices as the good row holds
// them, and the stock left over all its deliveries. Returns the file written.
QString print(const TDM &dm, DocumentSink *sink = nullptr);

} // namespace GoodsListDocument
