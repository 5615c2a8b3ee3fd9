// The package reader takes any file the user points a template at: whatever
// its bytes, it reads a package or refuses it with a DomainError. A package
// it read is written back and read again to the same parts.
#include "fuzz_support.h"

#include "core/errors.h"
#include "core/reports/ooxml_package.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    OoxmlPackage::Limits limits;
    // Small limits reach the refusals with small inputs.
    limits.partMegabytes = 1;
    limits.totalMegabytes = 2;
    limits.parts = 200;
    OoxmlPackage package;
    try {
        package = OoxmlPackage::read(bytes, QStringLiteral("fuzz.docx"), limits);
    } catch (const DomainError &) {
        return 0;
    }
    const QStringList names = package.partNames();
    Fuzz::check(package.contains(QStringLiteral("[Content_Types].xml")), "a package read without its content types");
    Fuzz::check(names.size() <= limits.parts, "more parts read than the limit");

    qsizetype total = 0;
    for (const QString &name : names)
        total += package.part(name).size();
    Fuzz::check(total <= qsizetype(limits.totalMegabytes) * 1024 * 1024, "more bytes read than the limit");

    // Two parts under one name (a zip may hold them) come back as the first
    // of them; everything else comes back exactly.
    const OoxmlPackage again = OoxmlPackage::read(package.bytes(QStringLiteral("fuzz.docx")), QStringLiteral("again.docx"), limits);
    Fuzz::check(again.partNames().first() == QStringLiteral("[Content_Types].xml"), "the content types are not first");
    for (const QString &name : names)
        Fuzz::check(again.part(name) == package.part(name), "a part changed on the way through");
    return 0;
}
