/*
 * Saves finished packages under a free file name and passes them on to be opened. A process-wide
 * pointer chooses the sink callers get from current(), falling back to a static sink that only
 * saves.
 */
#include "core/reports/document_sink.h"

#include "core/reports/document_folders.h"
#include "core/reports/ooxml_package.h"
#include "core/safe_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Not owned; null means current() returns the static saving-only sink.
DocumentSink *installed = nullptr;

} // namespace

QString DocumentSink::show(const OoxmlPackage &document, const QString &fileName)
{
    const QDir dir(folder());
    SafeFile::makePrivateFolder(dir.absolutePath());
    const QFileInfo name(fileName);
    QString path = dir.filePath(fileName);
    // A taken name gets a number: "Отчёт.xlsx" becomes "Отчёт (2).xlsx", then "Отчёт (3).xlsx",
    // until one is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).%3").arg(name.completeBaseName()).arg(n).arg(name.suffix()));
    document.save(path);
    open(path);
    return path;
}

QString DocumentSink::folder() const
{
    return DocumentFolders::outputFolder();
}

DocumentSink &DocumentSink::current()
{
    static SavingDocumentSink savingOnly;
    return installed ? *installed : savingOnly;
}

void DocumentSink::setCurrent(DocumentSink *sink)
{
    installed = sink;
}

QString DocumentSink::readableName(const QString &templateName, const QString &subject, const QString &suffix)
{
    QStringList parts{QFileInfo(templateName).completeBaseName()};
    if (!subject.trimmed().isEmpty())
        parts << subject.trimmed();
    parts << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString name = parts.join(QStringLiteral(" - "));
    // Characters a file name may not hold, control characters included, each become "_".
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])")), QStringLiteral("_"));
    return name + QLatin1Char('.') + suffix;
}

QString SavingDocumentSink::folder() const
{
    return m_folder.isEmpty() ? DocumentSink::folder() : m_folder;
}

// The suggested name is ignored; the one target file is overwritten each time.
QString FileDocumentSink::show(const OoxmlPackage &document, const QString &)
{
    document.save(m_filePath);
    return m_filePath;
}
