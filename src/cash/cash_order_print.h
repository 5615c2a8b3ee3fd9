#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class Database;
class DocumentSink;

// The printed cash orders and their yearly register, filled into the Word
// templates "ko-1.docx", "ko-2.docx" and "forma-ko-3.docx".
//
// Each printout returns the document written, saved as `file` when given,
// else under a readable name in the sink's folder, and handed to the sink
// (DocumentSink::current() when none is given) to open. A template that is
// missing or cannot be read is refused with a DomainError naming it.
namespace CashOrderPrint {

// An incoming cash order (КО-1) with its receipt.
QString KO1Print(const Database &db, qint64 kod, DocumentSink *sink = nullptr, const QString &file = {});
// An outgoing cash order (КО-2).
QString KO2Print(const Database &db, qint64 kod, DocumentSink *sink = nullptr, const QString &file = {});
// The one of the two that fits the order's kind.
QString print(const Database &db, qint64 kod, DocumentSink *sink = nullptr, const QString &file = {});

// The register of the year's cash orders (КО-3): line i holds the i-th
// incoming and the i-th outgoing order of the year, by date. Empty when the
// year has no cash order: nothing is printed then.
QString printRegister(const Database &db, int year, DocumentSink *sink = nullptr, const QString &file = {});

// A text cut at its spaces over lines of the given widths: a line takes
// whole words while they fit, a word too long for a line leaves it empty and
// is tried on the next, and the words left when the lines run out are not
// printed.
QStringList splitLines(const QString &text, std::initializer_list<int> widths);

} // namespace CashOrderPrint
