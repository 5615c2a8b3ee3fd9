/*
 * Keeps the workbook's styles part as a parsed document so that date cells get a date number
 * format. The constructor records whether each template style wraps text; dateStyle appends style
 * copies with a date format, remembered by base style and time flag so each pair is added once;
 * store writes the part back only after such an addition.
 */
#include "core/reports/xlsx_styles.h"

#include "core/reports/ooxml_package.h"
#include "core/reports/ooxml_xml.h"

#include <QRegularExpression>

#include <algorithm>

XlsxStyles::XlsxStyles(const OoxmlPackage &package, const QString &partName) : m_partName(partName)
{
    // An empty name or a missing part leaves m_doc empty: no style wraps, and dateStyle returns
    // styles unchanged.
    if (!partName.isEmpty() && package.contains(partName))
        OoxmlXml::parse(m_doc, package.part(partName), partName);
    for (pugi::xml_node xf : m_doc.child("styleSheet").child("cellXfs").children("xf"))
        m_wraps.push_back(xf.child("alignment").attribute("wrapText").as_bool());
}

bool XlsxStyles::wrapsText(int style) const
{
    // A style added for dates copies one of the template's, wrapping included.
    if (style >= 0 && size_t(style) < m_wraps.size())
        return m_wraps[size_t(style)];
    // An added style has no m_wraps entry; it is found among the added ones and answers as its
    // base, the number before the colon in its key.
    for (auto it = m_added.cbegin(); it != m_added.cend(); ++it)
        if (it.value() == style)
            return wrapsText(it.key().section(':', 0, 0).toInt());
    return false;
}

bool XlsxStyles::isDateFormat(int numFmtId) const
{
    // The built-in date and time formats of the format.
    if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 45 && numFmtId <= 47))
        return true;
    for (pugi::xml_node f : m_doc.child("styleSheet").child("numFmts").children("numFmt")) {
        if (f.attribute("numFmtId").as_int() != numFmtId)
            continue;
        QString code = OoxmlXml::str(f.attribute("formatCode").value());
        // Quoted text and colours in brackets say nothing about dates.
        static const QRegularExpression quotedOrBracketed(QStringLiteral(R"("[^"]*"|\[[^\]]*\])"));
        static const QRegularExpression datePart(QStringLiteral("[dmyhsDMYHS]"));
        // With quoted text and bracketed parts removed, "m"0 and [Red]0 leave just 0 and are not
        // dates, while dd.mm.yyyy keeps its letters.
        code.remove(quotedOrBracketed);
        return code.contains(datePart);
    }
    return false;
}

int XlsxStyles::formatId(const QString &code)
{
    pugi::xml_node sheet = m_doc.child("styleSheet");
    pugi::xml_node formats = sheet.child("numFmts");
    if (!formats)
        formats = sheet.prepend_child("numFmts");
    int next = 164;   // the first id of a workbook's own formats
    // An existing format with the same code is reused; otherwise the new id is one past the
    // highest, never below 164.
    for (pugi::xml_node f : formats.children("numFmt")) {
        if (OoxmlXml::str(f.attribute("formatCode").value()) == code)
            return f.attribute("numFmtId").as_int();
        next = std::max(next, f.attribute("numFmtId").as_int() + 1);
    }
    pugi::xml_node f = formats.append_child("numFmt");
    f.append_attribute("numFmtId") = next;
    f.append_attribute("formatCode") = code.toUtf8().constData();
    formats.remove_attribute("count");
    formats.append_attribute("count") = int(std::distance(formats.children("numFmt").begin(), formats.children("numFmt").end()));
    return next;
}

int XlsxStyles::dateStyle(int style, bool withTime)
{
    pugi::xml_node xfs = m_doc.child("styleSheet").child("cellXfs");
    if (!xfs)
        return style;   // a workbook without styles shows the serial number
    const QString key = QStringLiteral("%1:%2").arg(style).arg(withTime);
    if (const auto found = m_added.constFind(key); found != m_added.cend())
        return *found;

    pugi::xml_node base;
    int index = 0;
    int count = 0;
    // Counts every xf so that the appended copy's index is count; base stays null when `style` is
    // out of range, and a bare xf is appended instead.
    for (pugi::xml_node xf : xfs.children("xf")) {
        if (index++ == style)
            base = xf;
        ++count;
    }
    // A base that already shows dates is kept, and the key caches the style itself.
    if (base && isDateFormat(base.attribute("numFmtId").as_int())) {
        m_added.insert(key, style);
        return style;
    }

    pugi::xml_node copy = base ? xfs.append_copy(base) : xfs.append_child("xf");
    const int format = formatId(withTime ? QStringLiteral("dd.mm.yyyy hh:mm") : QStringLiteral("dd.mm.yyyy"));
    // The old attributes go first so that the prepended ones are not duplicated.
    for (const char *name : {"numFmtId", "applyNumberFormat"})
        copy.remove_attribute(name);
    copy.prepend_attribute("applyNumberFormat") = 1;
    copy.prepend_attribute("numFmtId") = format;
    xfs.remove_attribute("count");
    xfs.append_attribute("count") = count + 1;
    m_changed = true;
    m_added.insert(key, count);
    return count;
}

void XlsxStyles::store(OoxmlPackage &package) const
{
    if (m_changed)
        package.setPart(m_partName, OoxmlXml::serialize(m_doc));
}
