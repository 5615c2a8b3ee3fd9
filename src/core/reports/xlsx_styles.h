#pragma once

#include <QHash>
#include <QString>

#include <vector>

#include <pugixml.hpp>

class OoxmlPackage;

// The cell styles of a workbook, as far as filling a template needs them: a
// date written into a cell must show as a date, so the cell gets a copy of
// its style with a date format when its own format is not one.
class XlsxStyles
{
public:
    XlsxStyles(const OoxmlPackage &package, const QString &partName);

    // The style to give a date cell that had style `style`.
    int dateStyle(int style, bool withTime);
    // Whether cells of `style` wrap their text onto several lines.
    bool wrapsText(int style) const;
    // Writes the styles back when a style was added.
    void store(OoxmlPackage &package) const;

private:
    bool isDateFormat(int numFmtId) const;
    int formatId(const QString &code);

    QString m_partName;
    pugi::xml_document m_doc;
    bool m_changed = false;
    QHash<QString, int> m_added;
    std::vector<bool> m_wraps;     // by style, as the template has them   // "style:withTime" -> the style for dates
};
