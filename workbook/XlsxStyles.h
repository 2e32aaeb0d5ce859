#pragma once
// The styles part of a written workbook. Cell format 0 is the file's own default, whose font
// (Calibri 11, 7-pixel digits) is the unit of the written column widths; format i + 1 is the
// i-th style handed over. Fonts, fills and borders that several formats share are written once.
#include <string>
#include <vector>

#include "workbook/WorkbookModel.h"

namespace quillo::xlsxstyles {

// The standard font of the written file, and its maximum digit width in pixels.
inline constexpr const char* FileFontName = "Calibri";
inline constexpr double FileFontSize = 11;
inline constexpr int FileDigitWidth = 7;

// The file's default row height in points (that of its standard font).
inline constexpr double FileRowHeight = 15;

// xl/styles.xml for the given formats.
std::string StylesXml(const std::vector<CellStyle>& formats);

// The file's name of a border line ("thin", "mediumDashed", ...), or nullptr for none.
const char* BorderStyleName(const BorderLine& line);

}  // namespace quillo::xlsxstyles
