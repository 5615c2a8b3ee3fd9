#pragma once

#include "core/reports/document_sink.h"

// The program's sink: a finished document is saved into the output folder and
// opened with the desktop's application for its kind (the office suite).
class DesktopDocumentSink : public DocumentSink
{
public:
    void open(const QString &filePath) override;
};
