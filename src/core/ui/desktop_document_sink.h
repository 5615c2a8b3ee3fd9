#pragma once

#include "core/reports/document_sink.h"

// The program's sink: a finished document is saved into the output folder and
// opened with the desktop's application for its kind (the office suite).
class DesktopDocumentSink : public DocumentSink
{
public:
    void open(const QString &filePath) override;

    // What the user is told when nothing opened the document: where it was
    // saved and how to open it, by its kind.
    static QString notOpenedMessage(const QString &filePath);
};
