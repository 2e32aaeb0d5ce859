#pragma once
// A1 addresses of the first sheet: column letters and cell references.
#include <string>

namespace quillo {

// Column letters of a 0-based column index: A ... Z, AA, AB, ... (CV for 99).
std::string ColumnName(int column);

// The address of a cell given by 0-based column and row ("B12").
std::string CellAddress(int column, int row);

// Parses an A1 address ("B12", "$B$12") into 0-based row and column; false when it is not one
// or lies outside the sheet.
bool ParseA1(const std::string& a1, int& row, int& column);

}  // namespace quillo
