#pragma once
// The in-memory workbook: one sheet (the first) with cells, shared styles,
// merged areas, column widths, row heights and page setup. The xlsx reader fills it; the xlsx
// writer saves it. Texts and font names are UTF-8 here.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workbook/CellFormatCodes.h"

namespace quillo {

// A rectangle of the first sheet, 0-based, inclusive.
struct CellRange {
    int firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    int RowCount() const { return lastRow - firstRow + 1; }
    int ColumnCount() const { return lastColumn - firstColumn + 1; }
    bool operator==(const CellRange&) const = default;
};

struct BorderLine {
    int lineStyle = codes::None;  // codes::None, or a line style (1 continuous, -4115 dash, ...)
    int weight = codes::WeightThin;
    bool operator==(const BorderLine&) const = default;
};

struct CellStyle {
    std::string fontName = "Calibri";
    double fontSize = 11;
    bool bold = false;
    int fontColorIndex = codes::ColorIndexAutomatic;  // nearest colour of the 56-colour palette, or automatic
    int horizontalAlignment = codes::HAlignGeneral;
    int verticalAlignment = codes::VAlignBottom;
    bool wrapText = false;
    bool shrinkToFit = false;
    int interiorColorIndex = codes::None;  // 1-56, or codes::None
    std::array<BorderLine, 6> borders{};  // border index 1..6 (codes::BorderLeft..) at [0..5]
    bool operator==(const CellStyle&) const = default;
};

struct SheetCell {
    std::string text;  // the text the cell shows, UTF-8
    uint32_t style = 0;  // index into WorkbookModel::styles
};

struct PageSetupModel {
    int paperSize = codes::PaperA4;
    int orientation = codes::OrientationPortrait;
    double leftMargin = 54, rightMargin = 54, topMargin = 72, bottomMargin = 72;  // points
    double headerMargin = 36, footerMargin = 36;
    int zoom = 100;        // 0: fitted to pages
    int fitToWidth = 1, fitToHeight = 1;  // used when zoom is 0
    bool centerHorizontally = false, centerVertically = false;
    std::string printArea;  // "A1:K40", empty when none
    std::array<std::string, 6> headerFooter{};  // left/centre/right header, left/centre/right footer
    std::vector<int> rowBreaks;  // 0-based rows after which a new page starts
};

// A run of the sheet's rows written as a sheet of its own: rows firstRow..endRow-1 become its
// rows from the first, with its own name and header and footer; the rest of the page setup holds
// for every such sheet, its print area narrowed to the rows and its breaks to those inside them.
struct SheetSection {
    std::string name;  // unique, at most 31 characters, no [ ] : * ? / or backslash
    int firstRow = 0, endRow = 0;
    std::array<std::string, 6> headerFooter{};  // as PageSetupModel::headerFooter
};

struct WorkbookModel {
    std::vector<CellStyle> styles{CellStyle{}};  // style 0 is the workbook's default
    std::vector<std::vector<SheetCell>> rows;    // rows[r][c], grown on demand
    std::vector<double> columnWidths;            // character units; NAN = the sheet's default
    std::vector<double> rowHeights;              // points; NAN = the sheet's default
    double defaultColumnWidth = 8.43;            // character units
    double defaultRowHeight = 15;                // points
    std::vector<CellRange> merges;
    PageSetupModel page;
    // Empty: the model is written as one sheet. Otherwise one sheet for each section, in order.
    std::vector<SheetSection> sections;
    // The workbook's standard font (the font of the Normal style), which sets the unit of the
    // column widths.
    std::string standardFontName = "Calibri";
    double standardFontSize = 11;
    // The used range of the sheet as a read file had it: every cell the file holds (a value or a
    // format) and every merged area, even where they lie beyond the rows and columns the reader
    // keeps in `rows`. Empty for a new workbook or a sheet without cells; UsedRange is the union
    // of this and the cells held in `rows`.
    std::optional<CellRange> readUsedRange;
};

}  // namespace quillo
