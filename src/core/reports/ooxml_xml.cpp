/*
 * Parses and writes the XML parts of an OoxmlPackage and follows the relationship parts that link
 * one part to another. Part names have no leading slash and are resolved against the folder of the
 * part that points to them. The lookups (targetById, targetsByType) read the relationships part
 * afresh on each call. removePart edits three things in turn: the package, the source part's
 * relationships, and "[Content_Types].xml". removeTree and the walks in the header avoid
 * recursion, so deeply nested content cannot overflow the stack.
 */
#include "core/reports/ooxml_xml.h"

#include "core/errors.h"
#include "core/reports/ooxml_package.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>


namespace OoxmlXml {

namespace {

// Collects pugixml's output in memory so serialize() can return the part's bytes without a
// temporary file.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
};

// "xl/worksheets/sheet1.xml" gives "xl/worksheets"; a name with no slash, or the empty name of the
// package root, gives an empty folder.
QString folderOf(const QString &partName)
{
    const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : partName.left(slash);
}

} // namespace

void parse(pugi::xml_document &doc, const QByteArray &data, const QString &partName)
{
    // parse_declaration keeps the part's own XML declaration as a node, so it is written back; an
    // empty buffer has no document element and also throws.
    const pugi::xml_parse_result result =
        doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration);
    if (!result)
        throw DomainError(QStringLiteral("Часть документа %1 повреждена: %2").arg(partName, QString::fromUtf8(result.description())));
}

void parsePart(pugi::xml_document &doc, const OoxmlPackage &package, const QString &partName)
{
    if (!package.contains(partName))
        throw DomainError(QStringLiteral("В документе нет части %1").arg(partName));
    parse(doc, package.part(partName), partName);
}

QByteArray serialize(const pugi::xml_document &doc)
{
    ByteWriter writer;
    // format_raw adds no indentation or line breaks, so the whitespace text kept by parse() is
    // written back exactly.
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

// The empty name of the package itself gives "_rels/.rels", the package-level relationships that
// OpenDoc reads for the main document.
QString relsPartName(const QString &partName)
{
    const QString folder = folderOf(partName);
    const QString file = partName.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file
           + QStringLiteral(".rels");
}

// "word/document.xml" with "../media/a.png" joins to "word/../media/a.png", which cleanPath turns
// into "media/a.png"; "/word/a.xml" is absolute and gives "word/a.xml".
QString resolveTarget(const QString &sourcePart, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    const QString folder = folderOf(sourcePart);
    const QString joined = folder.isEmpty() ? target : folder + QLatin1Char('/') + target;
    return QDir::cleanPath(joined);
}

QString targetById(const OoxmlPackage &package, const QString &sourcePart, const QString &id)
{
    const QString rels = relsPartName(sourcePart);
    if (!package.contains(rels))
        return {};
    pugi::xml_document doc;
    parse(doc, package.part(rels), rels);
    // The first relationship whose Id matches exactly wins; a missing Target attribute reads as
    // empty and resolves to the source's folder.
    for (pugi::xml_node r : doc.child("Relationships").children("Relationship"))
        if (str(r.attribute("Id").value()) == id)
            return resolveTarget(sourcePart, str(r.attribute("Target").value()));
    return {};
}

QStringList targetsByType(const OoxmlPackage &package, const QString &sourcePart, const QString &typeSuffix)
{
    QStringList targets;
    const QString rels = relsPartName(sourcePart);
    if (!package.contains(rels))
        return targets;
    pugi::xml_document doc;
    parse(doc, package.part(rels), rels);
    for (pugi::xml_node r : doc.child("Relationships").children("Relationship"))
        if (str(r.attribute("Type").value()).endsWith(typeSuffix)
            && QString::fromUtf8(r.attribute("TargetMode").value()) != QLatin1String("External"))
            targets << resolveTarget(sourcePart, str(r.attribute("Target").value()));
    return targets;
}

void removePart(OoxmlPackage &package, const QString &sourcePart, const QString &partName)
{
    package.removePart(partName);

    const QString rels = relsPartName(sourcePart);
    if (package.contains(rels)) {
        pugi::xml_document doc;
        parse(doc, package.part(rels), rels);
        pugi::xml_node root = doc.child("Relationships");
        for (pugi::xml_node r = root.first_child(); r;) {
            pugi::xml_node next = r.next_sibling();
            // Every relationship resolving to the removed part goes, whatever its type, since the
            // same part can be referenced more than once.
            if (resolveTarget(sourcePart, str(r.attribute("Target").value())) == partName)
                removeTree(r);
            r = next;
        }
        package.setPart(rels, serialize(doc));
    }

    const QString typesName = QStringLiteral("[Content_Types].xml");
    pugi::xml_document types;
    // When the package has no "[Content_Types].xml", part() is empty and parse() throws, after the
    // part and its relationships are already gone.
    parse(types, package.part(typesName), typesName);
    pugi::xml_node root = types.child("Types");
    const QString partPath = QLatin1Char('/') + partName;
    for (pugi::xml_node o = root.child("Override"); o;) {
        pugi::xml_node next = o.next_sibling("Override");
        if (str(o.attribute("PartName").value()) == partPath)
            removeTree(o);
        o = next;
    }
    package.setPart(typesName, serialize(types));
}

void removeTree(pugi::xml_node node)
{
    pugi::xml_node parent = node.parent();
    // A null handle and the document node both have no parent, so both are ignored.
    if (!parent)
        return;
    // pugixml lets go of a removed node's children by recursing into them,
    // a frame per level: the tree is taken down from its leaves up so each
    // node it is handed has nothing left inside.
    pugi::xml_node at = node;
    for (;;) {
        while (at.last_child())
            at = at.last_child();
        if (at == node)
            break;
        pugi::xml_node up = at.parent();
        up.remove_child(at);
        at = up;
    }
    parent.remove_child(node);
}

void setText(pugi::xml_node element, const QString &text)
{
    // " 5" or "5 " needs xml:space="preserve" to keep its space; an existing attribute is never
    // removed, even when the new text has no edge spaces.
    const bool edges = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    pugi::xml_attribute space = element.attribute("xml:space");
    if (edges && !space)
        element.append_attribute("xml:space") = "preserve";
    element.text().set(text.toUtf8().constData());
}

} // namespace OoxmlXml
