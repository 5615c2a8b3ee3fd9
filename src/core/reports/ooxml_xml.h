#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

class OoxmlPackage;

// Reading and writing the XML parts of a package, and following the
// relationships between parts.
namespace OoxmlXml {

// Parses a part keeping whitespace-only text (a value of one space must stay
// a space); DomainError naming the part when it is not XML.
void parse(pugi::xml_document &doc, const QByteArray &data, const QString &partName);
void parsePart(pugi::xml_document &doc, const OoxmlPackage &package, const QString &partName);
QByteArray serialize(const pugi::xml_document &doc);

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString relsPartName(const QString &partName);
// A relationship's target resolved against the folder of its source part.
QString resolveTarget(const QString &sourcePart, const QString &target);

// The part that sourcePart points to with relationship id; empty when none.
QString targetById(const OoxmlPackage &package, const QString &sourcePart, const QString &id);
// The parts that sourcePart points to with a relationship type ending in typeSuffix ("/header").
QStringList targetsByType(const OoxmlPackage &package, const QString &sourcePart, const QString &typeSuffix);

// Removes a part together with the relationships pointing to it from
// sourcePart and its content-type override.
void removePart(OoxmlPackage &package, const QString &sourcePart, const QString &partName);

// Removes node with everything in it; nothing when it is empty or the
// document itself. Safe however deep the node's content is nested.
void removeTree(pugi::xml_node node);

// Text of an element with xml:space="preserve" when its edges are spaces.
void setText(pugi::xml_node element, const QString &text);

inline QString str(const pugi::char_t *text) { return QString::fromUtf8(text); }

// Visits every node below root in document order. visit(node) returns
// whether to go into that node's children. The walk keeps no stack of its
// own and never recurses, so a template nested a hundred thousand levels
// deep costs time, not the program's stack.
template <typename Visit>
void walkBelow(pugi::xml_node root, Visit visit)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        if (visit(node) && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        if (node == root)
            return;
        node = node.next_sibling();
    }
}

} // namespace OoxmlXml
