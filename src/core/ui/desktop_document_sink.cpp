#include "core/ui/desktop_document_sink.h"

#include "core/ui/prompt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

void DesktopDocumentSink::open(const QString &filePath)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(filePath)))
        Prompt::info(nullptr, notOpenedMessage(filePath));
}

QString DesktopDocumentSink::notOpenedMessage(const QString &filePath)
{
    // The desktop opens a file through xdg-open (package xdg-utils) with the
    // program it names for the file's kind; either may be missing.
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    const QString office = suffix == QLatin1String("docx") ? QStringLiteral("LibreOffice Writer (пакет libreoffice-writer)")
                                                           : QStringLiteral("LibreOffice Calc (пакет libreoffice-calc)");
    return QStringLiteral("Документ сохранён:\n%1\n\nОткрыть его не удалось: не найдена программа для файлов .%2. "
                          "Откройте этот файл в офисной программе, например в %3. Чтобы документы открывались сами, "
                          "установите её и пакет xdg-utils.")
        .arg(QDir::toNativeSeparators(filePath), suffix, office);
}
