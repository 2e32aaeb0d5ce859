#pragma once
// The numeric codes a cell's format and the page setup are kept in, named once: alignments,
// border lines and weights, border indexes, colours and page setup. The template file stores
// these very values and the workbook model holds them, so they never change; the .xlsx writer
// and reader translate them, comparing and writing these names, never the numbers.

namespace quillo::codes {

// No fill, no line (xlNone).
inline constexpr int None = -4142;

// Horizontal alignment.
inline constexpr int HAlignGeneral = 1, HAlignLeft = -4131, HAlignCenter = -4108, HAlignRight = -4152;
inline constexpr int HAlignFill = 5, HAlignJustify = -4130, HAlignCenterAcrossSelection = 7,
                     HAlignDistributed = -4117;
// Vertical alignment.
inline constexpr int VAlignTop = -4160, VAlignCenter = -4108, VAlignBottom = -4107;
inline constexpr int VAlignJustify = -4130, VAlignDistributed = -4117;

// Border weights.
inline constexpr int WeightHairline = 1, WeightThin = 2, WeightMedium = -4138, WeightThick = 4;

// Border line styles.
inline constexpr int LineContinuous = 1, LineDash = -4115, LineDot = -4118, LineDouble = -4119,
                     LineDashDot = 4, LineDashDotDot = 5, LineSlantDashDot = 13;

// Border indexes of Borders.Item: the four sides and two diagonals of every cell of a range,
// the four outer edges of a range, and the lines inside it.
inline constexpr int BorderLeft = 1, BorderRight = 2, BorderTop = 3, BorderBottom = 4,
                     BorderDiagonalDown = 5, BorderDiagonalUp = 6;
inline constexpr int EdgeLeft = 7, EdgeTop = 8, EdgeBottom = 9, EdgeRight = 10, InsideVertical = 11,
                     InsideHorizontal = 12;

// Font colour "automatic"; the palette indexes that a workbook's colours map onto.
inline constexpr int ColorIndexAutomatic = -4105;
inline constexpr int ColorIndexFirst = 1, ColorIndexLast = 56;
inline constexpr int ColorIndexRed = 3;

// Page setup.
inline constexpr int PaperA4 = 9;
inline constexpr int MinPaperSize = 1, MaxPaperSize = 255;
inline constexpr int OrientationPortrait = 1, OrientationLandscape = 2;
inline constexpr double MaxMargin = 1000;  // points, exclusive
inline constexpr int MaxFitToPages = 32767;

// Sheet limits.
inline constexpr int MaxRows = 1048576, MaxColumns = 16384;
inline constexpr int MaxCellTextLength = 32767;
inline constexpr int MaxHeaderFooterLength = 255;  // characters of one header or footer, codes included
inline constexpr double MaxColumnWidth = 255, MaxRowHeight = 409.5;
inline constexpr int MinFontSize = 1, MaxFontSize = 409;
inline constexpr int MinZoom = 10, MaxZoom = 400;

}  // namespace quillo::codes
