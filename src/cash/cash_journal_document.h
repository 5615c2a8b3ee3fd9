#pragma once

#include <QDate>
#include <QString>

class DocumentSink;
class Dataset;

// "Журнал кассы.xlsx": the operations of a day as the cash journal shows
// them (rows of dbKassa), with the sums of income and expense. Returns the
// file written.
QString printCashJournal(const Dataset &rows, const QDate &day, DocumentSink *sink = nullptr);
