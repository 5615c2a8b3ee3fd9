#pragma once

// What the fuzz targets share: checks that stop the run, a scratch folder of
// the process and a sink that keeps a finished document in memory.

#include "core/reports/document_sink.h"
#include "core/reports/ooxml_package.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

// Stops the run as a crash: libFuzzer keeps the input that led here.
[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// A folder of this process, removed at exit.
inline QString scratch(const QString &name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

// Writes the input to a file of the scratch folder for the code that reads documents by name.
inline QString inputFile(const std::uint8_t *data, std::size_t size, const QString &name)
{
    const QString path = scratch(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        fail("cannot write the input file");
    return path;
}

// Keeps the finished document as bytes instead of saving and opening it.
class MemorySink : public DocumentSink
{
public:
    QString show(const OoxmlPackage &document, const QString &fileName) override
    {
        bytes = document.bytes(fileName);
        return fileName;
    }
    void open(const QString &) override {}
    QByteArray bytes;
};

} // namespace Fuzz
