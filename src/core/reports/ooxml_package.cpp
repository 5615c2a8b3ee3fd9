/*
 * Holds an Office document as an ordered list of named parts in memory. read unpacks a zip held in
 * memory after measuring every part against the part count and size limits, so nothing is unpacked
 * from a package that would be refused; loadFolder builds the same list from an unpacked folder
 * without limits. Callers change parts with setPart and removePart, then bytes packs them through
 * ZipBuilder into a new zip in memory, [Content_Types].xml first, and save writes that zip to
 * disk.
 */
#include "core/reports/ooxml_package.h"

#include "core/errors.h"
#include "core/safe_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <zip.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

const QString contentTypes = QStringLiteral("[Content_Types].xml");
constexpr zip_uint64_t Megabyte = 1024 * 1024;

struct ZipCloser {
    // Discards the archive without writing anything back; the archives read here are never
    // written.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

} // namespace

OoxmlPackage OoxmlPackage::load(const QString &filePath, const Limits &limits)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw DomainError(QStringLiteral("Не удалось открыть документ %1: %2").arg(filePath, file.errorString()));
    return read(file.readAll(), filePath, limits);
}

OoxmlPackage OoxmlPackage::read(const QByteArray &bytes, const QString &filePath, const Limits &limits)
{
    zip_error_t error;
    zip_error_init(&error);
    // The source reads straight from bytes without copying or freeing them; bytes outlives the
    // archive, which is discarded before read returns.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    ZipHandle archive(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    if (!archive) {
        // A source that zip_open_from_source refused still belongs to the caller and is freed
        // here.
        if (source)
            zip_source_free(source);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw DomainError(QStringLiteral("Файл %1 не является документом Office: %2").arg(filePath, reason));
    }

    // The parts worth reading, measured all before the first is unpacked.
    struct Entry {
        zip_uint64_t index;
        QString name;
        zip_uint64_t size;
    };
    std::vector<Entry> entries;
    std::set<QString> names;
    // Negative limits count as zero; a limit of 20 allows 20 × 1,048,576 = 20,971,520 bytes.
    const zip_uint64_t partLimit = zip_uint64_t(std::max(limits.partMegabytes, 0)) * Megabyte;
    const zip_uint64_t totalLimit = zip_uint64_t(std::max(limits.totalMegabytes, 0)) * Megabyte;
    zip_uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // Parts of no size pass the size limits, yet each costs memory and
    // time to read and to write again: 60,000 empty ones, a 5 MB file, take
    // seconds, and a zip may declare millions.
    if (count > std::max(limits.parts, 0))
        throw DomainError(QStringLiteral("Документ %1 отклонён: в нём больше %2 частей.")
                              .arg(filePath)
                              .arg(limits.parts));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0)
            continue;
        const QString name = QString::fromUtf8(stat.name);
        if (name.endsWith(QLatin1Char('/')))
            continue;   // a folder entry holds nothing
        // A part whose size the zip does not state is refused as if it were too large.
        if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > partLimit)
            throw DomainError(QStringLiteral("Документ %1 отклонён: его часть %2 больше %3 МБ в распакованном виде.")
                                  .arg(filePath, name)
                                  .arg(limits.partMegabytes));
        // Each part under its limit is not enough: many of them together
        // would take the memory all the same.
        total += stat.size;
        if (total > totalLimit)
            throw DomainError(QStringLiteral("Документ %1 отклонён: его части вместе больше %2 МБ в распакованном виде.")
                                  .arg(filePath)
                                  .arg(limits.totalMegabytes));
        // Which of two parts under one name counts differs from reader to
        // reader, and such a package could not be written again.
        if (!names.insert(name).second)
            throw DomainError(QStringLiteral("Документ %1 повреждён: часть %2 в нём дважды.").arg(filePath, name));
        entries.push_back({zip_uint64_t(i), name, stat.size});
    }

    OoxmlPackage package;
    for (const Entry &e : entries) {
        // Exactly the stated size is allocated; a part that reads shorter is treated as damaged
        // below.
        QByteArray data(qsizetype(e.size), Qt::Uninitialized);
        zip_file_t *entry = zip_fopen_index(archive.get(), e.index, 0);
        const zip_int64_t read = entry ? zip_fread(entry, data.data(), e.size) : -1;
        if (entry)
            zip_fclose(entry);
        if (read != zip_int64_t(e.size))
            throw DomainError(QStringLiteral("Документ %1 повреждён: не читается часть %2").arg(filePath, e.name));
        package.m_parts.push_back({e.name, data});
    }
    if (!package.contains(contentTypes))
        throw DomainError(QStringLiteral("Файл %1 не является документом Office: нет %2").arg(filePath, contentTypes));
    return package;
}

// Subfolders are walked and hidden files included; names are relative paths, sorted, so the part
// order does not depend on the file system.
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

namespace {

// The finished zip of a package, built in memory.
class ZipBuilder
{
public:
    // An empty growable buffer becomes a new archive; ZIP_TRUNCATE starts it with no entries.
    explicit ZipBuilder(const QString &target)
        : m_target(target)
    {
        zip_error_t error;
        zip_error_init(&error);
        m_buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
        m_archive = m_buffer ? zip_open_from_source(m_buffer, ZIP_TRUNCATE, &error) : nullptr;
        if (!m_archive) {
            const QString reason = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            if (m_buffer)
                zip_source_free(m_buffer);
            throw DomainError(QStringLiteral("Не удалось записать документ %1: %2").arg(m_target, reason));
        }
        // The buffer outlives the archive: closing the archive writes into it.
        zip_source_keep(m_buffer);
    }
    // An archive not finished is discarded; the kept buffer is freed in every case.
    ~ZipBuilder()
    {
        if (m_archive)
            zip_discard(m_archive);
        zip_source_free(m_buffer);
    }
    ZipBuilder(const ZipBuilder &) = delete;
    ZipBuilder &operator=(const ZipBuilder &) = delete;

    void add(const QString &name, const QByteArray &data)
    {
        // The source points into data without copying it, so each part must stay unchanged until
        // finish has closed the archive.
        zip_source_t *source = zip_source_buffer(m_archive, data.constData(), zip_uint64_t(data.size()), 0);
        const QByteArray utf8 = name.toUtf8();
        const zip_int64_t index = source ? zip_file_add(m_archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            fail(QString::fromUtf8(zip_strerror(m_archive)));
        }
        // Fast compression: a long report saves in a blink and is still small.
        zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }

    QByteArray finish()
    {
        // Closing compresses every added part and writes the whole zip into m_buffer; a failed
        // close leaves m_archive set for the destructor to discard.
        if (zip_close(m_archive) != 0)
            fail(QString::fromUtf8(zip_strerror(m_archive)));
        // Cleared so the destructor does not discard an archive already closed.
        m_archive = nullptr;
        // The buffer is reopened as a source and read back in one piece, its size taken by seeking
        // to the end.
        if (zip_source_open(m_buffer) != 0)
            fail(QString::fromUtf8(zip_error_strerror(zip_source_error(m_buffer))));
        zip_source_seek(m_buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(m_buffer);
        zip_source_seek(m_buffer, 0, SEEK_SET);
        QByteArray bytes(qsizetype(std::max<zip_int64_t>(size, 0)), Qt::Uninitialized);
        const zip_int64_t read = size > 0 ? zip_source_read(m_buffer, bytes.data(), zip_uint64_t(size)) : 0;
        zip_source_close(m_buffer);
        if (read != size)
            fail(QStringLiteral("ошибка памяти"));
        return bytes;
    }

private:
    [[noreturn]] void fail(const QString &reason) const
    {
        throw DomainError(QStringLiteral("Не удалось записать документ %1: %2").arg(m_target, reason));
    }
    QString m_target;
    zip_source_t *m_buffer = nullptr;
    zip_t *m_archive = nullptr;
};

} // namespace

void OoxmlPackage::save(const QString &filePath) const
{
    // The absolute path is used both for writing and in any error message.
    const QString target = QFileInfo(filePath).absoluteFilePath();
    // Written beside the target and renamed, so a failed write never leaves half a document.
    SafeFile::write(target, bytes(target));
}

QByteArray OoxmlPackage::bytes(const QString &filePath) const
{
    std::vector<const Part *> ordered;
    for (const Part &p : m_parts)
        ordered.push_back(&p);
    // Readers sniff the package by its first entry.
    std::stable_partition(ordered.begin(), ordered.end(), [](const Part *p) { return p->name == contentTypes; });
    ZipBuilder zip(filePath);
    for (const Part *p : ordered)
        zip.add(p->name, p->data);
    return zip.finish();
}

// A linear search returning the first part of that name; read refuses duplicates and setPart
// replaces in place, so there is at most one.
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

// A missing part and an empty one both give an empty array; contains tells them apart.
QByteArray OoxmlPackage::part(const QString &name) const
{
    const Part *p = find(name);
    return p ? p->data : QByteArray();
}

// An existing part keeps its place in the order; a new one goes to the end.
void OoxmlPackage::setPart(const QString &name, const QByteArray &data)
{
    for (Part &p : m_parts)
        if (p.name == name) {
            p.data = data;
            return;
        }
    m_parts.push_back({name, data});
}

// Removes every part of that name; an absent name changes nothing.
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
