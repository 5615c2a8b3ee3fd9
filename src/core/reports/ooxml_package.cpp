#include "core/reports/ooxml_package.h"

#include "core/errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace {

const QString contentTypes = QStringLiteral("[Content_Types].xml");

struct ZipCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

OoxmlPackage OoxmlPackage::load(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw DomainError(QStringLiteral("Не удалось открыть документ %1: %2").arg(filePath, file.errorString()));
    const QByteArray bytes = file.readAll();

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    ZipHandle archive(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    if (!archive) {
        if (source)
            zip_source_free(source);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw DomainError(QStringLiteral("Файл %1 не является документом Office: %2").arg(filePath, reason));
    }

    OoxmlPackage package;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0)
            continue;
        const QString name = QString::fromUtf8(stat.name);
        if (name.endsWith(QLatin1Char('/')))
            continue;   // a folder entry holds nothing
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t *entry = zip_fopen_index(archive.get(), zip_uint64_t(i), 0);
        const zip_int64_t read = entry ? zip_fread(entry, data.data(), stat.size) : -1;
        if (entry)
            zip_fclose(entry);
        if (read != zip_int64_t(stat.size))
            throw DomainError(QStringLiteral("Документ %1 повреждён: не читается часть %2").arg(filePath, name));
        package.m_parts.push_back({name, data});
    }
    if (!package.contains(contentTypes))
        throw DomainError(QStringLiteral("Файл %1 не является документом Office: нет %2").arg(filePath, contentTypes));
    return package;
}

OoxmlPackage OoxmlPackage::loadFolder(const QString &folderPath)
{
    const QDir root(folderPath);
    if (!root.exists())
        throw DomainError(QStringLiteral("Нет папки документа %1").arg(folderPath));
    QStringList names;
    QDirIterator it(folderPath, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << root.relativeFilePath(it.next());
    names.sort();
    OoxmlPackage package;
    for (const QString &name : names) {
        QFile file(root.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw DomainError(QStringLiteral("Не удалось прочитать %1: %2").arg(file.fileName(), file.errorString()));
        package.m_parts.push_back({name, file.readAll()});
    }
    if (!package.contains(contentTypes))
        throw DomainError(QStringLiteral("В папке %1 нет %2").arg(folderPath, contentTypes));
    return package;
}

void OoxmlPackage::save(const QString &filePath) const
{
    const QString target = QFileInfo(filePath).absoluteFilePath();
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Written beside the target and renamed, so a failed write never leaves half a document.
    const QString temporary = target + QStringLiteral(".part");
    QFile::remove(temporary);
    int code = 0;
    ZipHandle archive(zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive)
        throw DomainError(QStringLiteral("Не удалось записать документ %1: %2").arg(target, zipErrorText(code)));

    std::vector<const Part *> ordered;
    for (const Part &p : m_parts)
        ordered.push_back(&p);
    // Readers sniff the package by its first entry.
    std::stable_partition(ordered.begin(), ordered.end(), [](const Part *p) { return p->name == contentTypes; });
    for (const Part *p : ordered) {
        zip_source_t *source = zip_source_buffer(archive.get(), p->data.constData(), zip_uint64_t(p->data.size()), 0);
        const QByteArray name = p->name.toUtf8();
        const zip_int64_t index = source ? zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            throw DomainError(QStringLiteral("Не удалось записать документ %1: %2")
                                  .arg(target, QString::fromUtf8(zip_strerror(archive.get()))));
        }
        // Fast compression: a long report saves in a blink and is still small.
        zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    zip_t *raw = archive.release();
    if (zip_close(raw) != 0) {
        const QString reason = QString::fromUtf8(zip_strerror(raw));
        zip_discard(raw);
        QFile::remove(temporary);
        throw DomainError(QStringLiteral("Не удалось записать документ %1: %2").arg(target, reason));
    }
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        throw DomainError(QStringLiteral("Не удалось записать документ %1: файл занят другой программой").arg(target));
    }
}

const OoxmlPackage::Part *OoxmlPackage::find(const QString &name) const
{
    for (const Part &p : m_parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

bool OoxmlPackage::contains(const QString &name) const
{
    return find(name) != nullptr;
}

QByteArray OoxmlPackage::part(const QString &name) const
{
    const Part *p = find(name);
    return p ? p->data : QByteArray();
}

void OoxmlPackage::setPart(const QString &name, const QByteArray &data)
{
    for (Part &p : m_parts)
        if (p.name == name) {
            p.data = data;
            return;
        }
    m_parts.push_back({name, data});
}

void OoxmlPackage::removePart(const QString &name)
{
    m_parts.erase(std::remove_if(m_parts.begin(), m_parts.end(), [&](const Part &p) { return p.name == name; }),
                  m_parts.end());
}

QStringList OoxmlPackage::partNames() const
{
    QStringList names;
    for (const Part &p : m_parts)
        names << p.name;
    return names;
}
