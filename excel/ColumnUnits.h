#pragma once
// Column widths in character units as the spreadsheet computes them: the unit is the maximum
// digit width (in pixels at 96 dpi) of the workbook's standard font, plus a fixed padding.
#include <string>

namespace quillo::columnunits {

// Maximum digit width in pixels of a standard font (UTF-8 name, size in points).
int MaxDigitWidth(const std::string& fontName, double fontSize);

// Padding pixels of a column: 2 * ceil(mdw / 4) + 1.
int Padding(int mdw);

// Pixel width of a column whose ColumnWidth is `chars`.
int PixelsFromChars(double chars, int mdw);
// ColumnWidth (two decimals) of a column that is `pixels` wide.
double CharsFromPixels(int pixels, int mdw);
// The width attribute stored in a file for ColumnWidth `chars`, and back.
double FileWidthFromChars(double chars, int mdw);
double CharsFromFileWidth(double fileWidth, int mdw);

}  // namespace quillo::columnunits
