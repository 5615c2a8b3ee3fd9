#pragma once

#include <pugixml.hpp>

// The sizes of a worksheet as the office suite lays it out, in points, read
// from its <cols>, <row ht> and <sheetFormatPr>. Widths follow the suite's
// rule for the default font: a column of w characters is w * 7 + 5 pixels.
namespace XlsxSheetGeometry {

// The width of a column (counted from 1) in characters of the default font.
double columnChars(pugi::xml_node worksheet, int column);
// The width of a column in points.
double columnPoints(pugi::xml_node worksheet, int column);
// The height of a row without a height of its own.
double defaultRowPoints(pugi::xml_node worksheet);
// The height of a <row> element: its own, else the default.
double rowPoints(pugi::xml_node worksheet, pugi::xml_node row);

// The printable height and width of a page in points, from the sheet's
// paper size (A4 unless it says letter), orientation and margins.
struct Page {
    double width = 0;
    double height = 0;
};
Page printablePage(pugi::xml_node worksheet);

} // namespace XlsxSheetGeometry
