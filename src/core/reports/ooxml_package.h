#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// How much a package may unpack to. A template is a few hundred kilobytes
// in a few dozen parts; more is a damaged or hostile file that would only
// eat the memory and the time. The limits are checked against what the
// package declares before any part is unpacked.
struct OoxmlPackageLimits {
    int partMegabytes = 64;    // any one part
    int totalMegabytes = 256;  // all the parts together
    int parts = 10000;         // the number of parts
};

// An Office Open XML document (.xlsx, .docx) held in memory as its parts:
// the files of the zip package, by name, in their original order. A part
// that is not edited is written back exactly as it was read.
class OoxmlPackage
{
public:
    using Limits = OoxmlPackageLimits;

    // Reads a package file; DomainError with a Russian message when it is
    // missing, not a package or unpacks beyond the limits.
    static OoxmlPackage load(const QString &filePath, const Limits &limits = Limits());
    // The same from the bytes of a package file; `filePath` names it in the messages.
    static OoxmlPackage read(const QByteArray &bytes, const QString &filePath, const Limits &limits = Limits());
    // Reads an unpacked package (the folders of a template in the source tree).
    static OoxmlPackage loadFolder(const QString &folderPath);

    // Writes the package, "[Content_Types].xml" first; DomainError on failure.
    void save(const QString &filePath) const;
    // The bytes save() writes; `filePath` names the document in the messages.
    QByteArray bytes(const QString &filePath = {}) const;

    bool contains(const QString &name) const;
    // The part's bytes; empty when there is no such part.
    QByteArray part(const QString &name) const;
    // Replaces the part, or adds it at the end.
    void setPart(const QString &name, const QByteArray &data);
    void removePart(const QString &name);
    QStringList partNames() const;

private:
    struct Part {
        QString name;
        QByteArray data;
    };
    const Part *find(const QString &name) const;
    std::vector<Part> m_parts;
};
