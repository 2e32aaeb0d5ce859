#pragma once
// The template: one printed page of a list, held once per process. Strings are CP932 bytes in
// fixed NUL-terminated arrays; padding bytes are kept as members so that a template file loaded
// and written again is identical byte for byte. The file layout itself is encoded explicitly in
// TemplateFile.cpp, never by copying these structs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillo {

inline constexpr int CellTableCapacity = 1000;
inline constexpr int MaxGridSize = 100;           // columns and rows of a sample sheet
inline constexpr int MaxRowsPerTier = 30;
inline constexpr int MaxFieldCells = 100;         // one value slot of a record each
inline constexpr uint16_t RunningNumberField = 1001;
inline constexpr int TemplateTextSize = 100;
inline constexpr int CodeFilePathSize = 260;

// textFormat flags (the values of the usual text-drawing flags)
inline constexpr uint16_t FormatCenter = 0x1;
inline constexpr uint16_t FormatRight = 0x2;
inline constexpr uint16_t FormatVCenter = 0x4;
inline constexpr uint16_t FormatBottom = 0x8;
inline constexpr uint16_t FormatSingleLine = 0x20;

struct TemplateLayout {
    uint16_t cellCount = 0;
    uint16_t columnCount = 0;
    uint16_t rowCount = 0;
    std::array<uint8_t, 2> pad6{};
    std::array<double, MaxGridSize> columnEdge{};
    std::array<double, MaxGridSize> rowEdge{};
    std::array<double, MaxGridSize> columnWidth{};
    std::array<double, MaxGridSize> rowHeight{};
    uint16_t headingRows = 0;
    uint16_t tiersPerPage = 0;
    uint16_t rowsPerTier = 0;
    std::array<uint8_t, 2> pad3214{};
    int32_t paperSize = 0;
    int32_t orientation = 0;
    double leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    int16_t zoom = 0;
    std::array<uint8_t, 6> pad3258{};
    double headerMargin = 0, footerMargin = 0;
    int32_t centerHorizontally = 0;
    int32_t centerVertically = 0;
    std::array<char, TemplateTextSize> leftHeader{};
    std::array<char, TemplateTextSize> centerHeader{};
    std::array<char, TemplateTextSize> rightHeader{};
    std::array<char, TemplateTextSize> leftFooter{};
    std::array<char, TemplateTextSize> centerFooter{};
    std::array<char, TemplateTextSize> rightFooter{};
};

struct TemplateCell {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // canvas pixels
    int32_t column = 0, row = 0;                        // 0-based top-left of the cell
    int32_t columnSpan = 1, rowSpan = 1;
    int32_t bold = 0;
    uint16_t fontSize = 0;
    std::array<char, TemplateTextSize> fontName{};
    uint16_t textFormat = 0;
    std::array<int16_t, 6> border{};  // left, right, top, bottom, diagonal down, diagonal up
    int32_t wrapText = 0;
    int32_t shrinkToFit = 0;
    int16_t interiorColor = 0;
    std::array<char, TemplateTextSize> text{};
    std::array<uint8_t, 2> pad262{};
    int32_t isFieldCell = 0;
    uint16_t fieldNumber = 0;
    std::array<char, CodeFilePathSize> codeFilePath{};
    std::array<uint8_t, 2> pad530{};
    int32_t codeConversion = 0;
};

struct TemplateModel {
    TemplateLayout layout;
    std::vector<TemplateCell> cells = std::vector<TemplateCell>(CellTableCapacity);

    int CellCount() const { return layout.cellCount; }
    // Number of valid cells with isFieldCell == 1.
    int FieldCellCount() const;
    // The column headings of the field cells (see FieldHeadings.cpp); always FieldCellCount()
    // strings, CP932.
    std::vector<std::string> FieldHeadings() const;
};

// Reads a NUL-terminated fixed array as a string (up to the first NUL or the array's end).
template <size_t N>
std::string FixedString(const std::array<char, N>& a) {
    size_t n = 0;
    while (n < N && a[n] != '\0') ++n;
    return std::string(a.data(), n);
}

// Stores s (cut to N-1 bytes on a CP932 character boundary) with its terminator; bytes after
// the terminator are left as they are.
template <size_t N>
void SetFixedString(std::array<char, N>& a, const std::string& s);

}  // namespace quillo

#include "template/TemplateModelInl.h"
