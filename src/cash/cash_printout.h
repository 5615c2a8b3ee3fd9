#pragma once

#include "core/reports/word_document.h"

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

class DocumentSink;
class Money;

// One printed cash form (КО-1 to КО-4) being filled from its Word template
// and saved where the sink keeps documents.
class CashPrintout
{
public:
    using Markers = std::vector<std::pair<QString, QString>>;

    // Refuses a template that is missing or cannot be read, naming it.
    CashPrintout(DocumentSink *sink, const QString &templateName);

    // Every marker is looked for from the start, so their order in the
    // document does not matter; one the template lacks is skipped.
    void fill(const Markers &markers);

    WordDocument &word() { return m_word; }

    // Saves as `file`, or under a readable name made of the template and
    // `subject` in the sink's folder, and hands it to the sink to open.
    QString save(const QString &subject, const QString &file);

    // "31.12.2026".
    static QString dateText(const QDate &date);
    // "1234,50": the figures of an amount.
    static QString figures(const Money &amount);

private:
    WordDocument m_word;
    DocumentSink *m_sink;
    QString m_template;
};
