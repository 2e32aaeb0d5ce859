#pragma once
// Column widths in character units as the spreadsheet computes them: the unit is the maximum
// digit width (mdw, in pixels at 96 dpi) of the workbook's standard font, and every column
// carries a padding of a few pixels besides its characters.
#include <string>

namespace quillo::columnunits {

// Maximum digit width in pixels of a standard font (UTF-8 name, size in points). Known office
// fonts use their measured digit widths; an unknown font is taken as a common proportional font.
int MaxDigitWidth(const std::string& fontName, double fontSize);

// True for the Japanese office fonts, whose digits are half an em wide.
bool IsHalfEmDigitFont(const std::string& fontName);

// Padding pixels of a column: 2 * ceil(mdw / 4) + 1 (5 for the usual 7- and 8-pixel digits).
int Padding(int mdw);

// Pixel width of a column whose ColumnWidth is `chars`.
int PixelsFromChars(double chars, int mdw);
// ColumnWidth (two decimals) of a column that is `pixels` wide.
double CharsFromPixels(int pixels, int mdw);
// The width attribute stored in a file for ColumnWidth `chars`, and back.
double FileWidthFromChars(double chars, int mdw);
double CharsFromFileWidth(double fileWidth, int mdw);
// Pixel width of a column given as a file width attribute.
int PixelsFromFileWidth(double fileWidth, int mdw);
// The width attribute of a column `pixels` wide, in a file whose standard font has `mdw`.
double FileWidthFromPixels(int pixels, int mdw);

// Pixel width of a column of the sheet's default width when the sheet gives only its base width
// in characters (8 unless said otherwise): the characters plus padding, rounded up to a multiple
// of 8 pixels (64 pixels, 8.43, for 7-pixel digits; 72 pixels, 8.38, for 8-pixel digits).
int DefaultColumnPixels(double baseColumnWidth, int mdw);

// Points of a length in screen pixels at 96 dpi.
inline double PointsFromPixels(int pixels) { return pixels * 0.75; }

}  // namespace quillo::columnunits
