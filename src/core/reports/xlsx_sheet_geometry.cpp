/*
 * Turns a worksheet's column widths, row heights and page setup into points, using the format's
 * defaults wherever an attribute is absent; the column and row helpers build on one another, and
 * printablePage stands alone.
 */
#include "core/reports/xlsx_sheet_geometry.h"

#include <algorithm>

namespace XlsxSheetGeometry {

double columnChars(pugi::xml_node worksheet, int column)
{
    // The first <col> whose min..max span covers the column decides; a hidden one counts as zero
    // width.
    for (pugi::xml_node col : worksheet.child("cols").children("col"))
        if (col.attribute("min").as_int() <= column && column <= col.attribute("max").as_int())
            return col.attribute("hidden").as_bool() ? 0 : col.attribute("width").as_double(8.43);
    return worksheet.child("sheetFormatPr").attribute("defaultColWidth").as_double(8.43);
}

double columnPoints(pugi::xml_node worksheet, int column)
{
    const double chars = columnChars(worksheet, column);
    // Pixels become points at 0.75: 8.43 characters give (8.43 * 7 + 5) * 0.75, about 48 points.
    return chars <= 0 ? 0 : (chars * 7 + 5) * 0.75;
}

double defaultRowPoints(pugi::xml_node worksheet)
{
    return worksheet.child("sheetFormatPr").attribute("defaultRowHeight").as_double(15);
}

double rowPoints(pugi::xml_node worksheet, pugi::xml_node row)
{
    const pugi::xml_attribute height = row.attribute("ht");
    return height ? height.as_double() : defaultRowPoints(worksheet);
}

Page printablePage(pugi::xml_node worksheet)
{
    const pugi::xml_node setup = worksheet.child("pageSetup");
    const bool letter = setup.attribute("paperSize").as_int(9) == 1;
    double width = letter ? 8.5 : 8.27, height = letter ? 11 : 11.69;   // inches, portrait
    if (std::string_view(setup.attribute("orientation").value()) == "landscape")
        std::swap(width, height);
    const pugi::xml_node margins = worksheet.child("pageMargins");
    width -= margins.attribute("left").as_double(0.7) + margins.attribute("right").as_double(0.7);
    height -= margins.attribute("top").as_double(0.75) + margins.attribute("bottom").as_double(0.75);
    // A4 portrait with default margins leaves 6.87 by 10.19 inches, about 495 by 734 points; each
    // side keeps at least one inch.
    return {std::max(width, 1.0) * 72, std::max(height, 1.0) * 72};
}

} // namespace XlsxSheetGeometry
