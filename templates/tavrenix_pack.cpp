// Zips an unpacked document folder of the source tree into the document the
// program uses: tavrenix-pack FOLDER FILE.
#include "core/errors.h"
#include "core/reports/ooxml_package.h"

#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("tavrenix-pack FOLDER FILE\n", stderr);
        return 2;
    }
    try {
        OoxmlPackage::loadFolder(QString::fromLocal8Bit(argv[1])).save(QString::fromLocal8Bit(argv[2]));
    } catch (const DomainError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
