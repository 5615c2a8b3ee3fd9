// The mutator of the fuzz targets that read whole documents, linked into
// them only when they are built for libFuzzer.
//
// A package's parts are deflated: a byte changed in the file breaks its
// checksum and never reaches the XML. Most of the time the package is
// opened, one part is changed by libFuzzer's own mutations (its dictionary
// included) and the package is packed again; what does not open as a
// package, and now and then one that does, is changed as plain bytes.
#include "core/reports/ooxml_package.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <exception>
#include <random>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t *data, std::size_t size, std::size_t maxSize);

namespace {

bool isXml(const QString &name)
{
    return name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels"));
}

std::size_t mutatePart(std::uint8_t *data, std::size_t size, std::size_t maxSize, std::minstd_rand &random)
{
    OoxmlPackage package = OoxmlPackage::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), {});
    const QStringList names = package.partNames();
    // The XML parts are the ones worth changing.
    QString name = names.at(qsizetype(random() % std::uint32_t(names.size())));
    for (int tries = 0; tries < 4 && !isXml(name); ++tries)
        name = names.at(qsizetype(random() % std::uint32_t(names.size())));
    QByteArray part = package.part(name);
    const std::size_t used = std::size_t(part.size());
    const std::size_t room = used + used / 4 + 256;
    part.resize(qsizetype(room));
    part.resize(qsizetype(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t *>(part.data()), used, room)));
    package.setPart(name, part);
    const QByteArray packed = package.bytes();
    if (std::size_t(packed.size()) > maxSize)
        return 0;
    std::memcpy(data, packed.constData(), std::size_t(packed.size()));
    return std::size_t(packed.size());
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t *data, std::size_t size, std::size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    if (random() % 16 != 0) {
        try {
            if (const std::size_t mutated = mutatePart(data, size, maxSize, random))
                return mutated;
        } catch (const std::exception &) {
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
