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

// Text of an element with xml:space="preserve" when its edges are spaces.
void setText(pugi::xml_node element, const QString &text);

inline QString str(const pugi::char_t *text) { return QString::fromUtf8(text); }

} // namespace OoxmlXml
