#pragma once

#include <QDate>
#include <QString>

class Database;
class DocumentSink;

namespace CashBookPrint {

// The day's sheet of the cash book on the unified form КО-4, filled into
// "ko-4.docx": the opening balance, each cash order of the day with its
// number, counterpart, account and amount, the day's totals, the closing
// balance and the number of orders of each kind in words. Saved as `file`
// when given, else under a readable name in the sink's folder, and handed to
// the sink (DocumentSink::current() when none is given) to open.
QString print(const Database &db, const QDate &day, DocumentSink *sink = nullptr, const QString &file = {});

} // namespace CashBookPrint
