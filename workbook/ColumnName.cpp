/*
 * Converts between 0-based column and row indexes and A1 text. ParseA1 reverses CellAddress, also
 * accepts a $ before the letters and before the digits, and rejects anything past the sheet
 * limits.
 */
#include "workbook/ColumnName.h"

#include <cctype>

#include "workbook/CellFormatCodes.h"

namespace quillo {

std::string ColumnName(int column) {
    if (column < 0) return {};
    std::string name;
    // Bijective base 26, last letter first: column 27 gives n 28, letter B, then n 1, letter A, so
    // "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), char('A' + (n - 1) % 26));
    return name;
}

std::string CellAddress(int column, int row) { return ColumnName(column) + std::to_string(row + 1); }

bool ParseA1(const std::string& a1, int& row, int& column) {
    size_t i = 0;
    if (i < a1.size() && a1[i] == '$') ++i;
    long col = 0;
    size_t letters = 0;
    while (i < a1.size() && std::isalpha(static_cast<unsigned char>(a1[i]))) {
        col = col * 26 + (std::toupper(static_cast<unsigned char>(a1[i])) - 'A' + 1);
        // The three-letter and seven-digit caps keep col and r small before the sheet-limit check.
        if (++letters > 3) return false;
        ++i;
    }
    if (letters == 0) return false;
    if (i < a1.size() && a1[i] == '$') ++i;
    long r = 0;
    size_t digits = 0;
    while (i < a1.size() && std::isdigit(static_cast<unsigned char>(a1[i]))) {
        r = r * 10 + (a1[i] - '0');
        if (++digits > 7) return false;
        ++i;
    }
    if (digits == 0 || i != a1.size() || r < 1 || r > codes::MaxRows || col > codes::MaxColumns) return false;
    row = static_cast<int>(r - 1);
    column = static_cast<int>(col - 1);
    return true;
}

}  // namespace quillo
