#include "core/ui/desktop_document_sink.h"

#include "core/ui/prompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

void DesktopDocumentSink::open(const QString &filePath)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(filePath)))
        Prompt::info(nullptr, QStringLiteral("Документ сохранён:\n%1\nОткрыть его не удалось: не найдена программа для таких файлов.")
                                  .arg(QDir::toNativeSeparators(filePath)));
}
