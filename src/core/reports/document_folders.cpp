#include "core/reports/document_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace DocumentFolders {

QString templatesFolder()
{
    const QString configured = qEnvironmentVariable("TAVRENIX_TEMPLATES");
    if (!configured.isEmpty())
        return configured;
    // A portable copy carries its templates beside the program; an installed
    // one finds them where the package put them.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Templates"));
    const QString installed = QStringLiteral(TAVRENIX_DATA_DIR "/Templates");
    return QFileInfo(beside).isDir() || !QFileInfo(installed).isDir() ? beside : installed;
}

QString templatePath(const QString &templateName)
{
    return QDir(templatesFolder()).filePath(templateName);
}

QString outputFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Tavrenix"));
}

} // namespace DocumentFolders

void DeleteDir(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("tmp*.doc"), QStringLiteral("tmp*.docx")},
                                                    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System
                                                        | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            DeleteDir(entry.filePath());
        else
            QFile::remove(entry.filePath());
    }
    // Succeeds only when nothing else is left in the folder.
    dir.rmdir(dir.absolutePath());
}
