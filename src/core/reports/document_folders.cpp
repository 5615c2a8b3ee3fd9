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
    // An installed copy finds its templates where the package put them,
    // relative to its own bin/, so a tree installed under any prefix prints;
    // a portable copy (and the build folder) carries them beside the program.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString installed = QDir::cleanPath(programFolder.filePath(QStringLiteral("../share/tavrenix/Templates")));
    const QString beside = programFolder.filePath(QStringLiteral("Templates"));
    return QFileInfo(installed).isDir() || !QFileInfo(beside).isDir() ? installed : beside;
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
