#pragma once

#include <QString>

class DocumentSink;
class TDM;

namespace GoodsListDocument {

// The goods list, "Материалы.xlsx": the groups and goods in the order of
// the catalogue's tree, a group in bold with its name, a good with the
// internal code, article, purchase and sale price of its latest delivery
// (empty for a good never delivered) and the stock left over all its
// deliveries. Returns the file written.
QString print(const TDM &dm, DocumentSink *sink = nullptr);

} // namespace GoodsListDocument
