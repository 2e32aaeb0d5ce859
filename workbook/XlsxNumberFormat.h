#pragma once
// The text a number shows under a number format code, as the sample reader needs it: General,
// integers, decimals, thousands separators, percentages, scientific, literals, sections and
// conditions, dates and times (with the Japanese era and weekday forms).
#include <string>

namespace quillo::numfmt {

// The format code of a built-in number format id (Japanese locale forms for the date ids); an
// empty string means General.
std::string BuiltinCode(int id);

// The displayed text of `value` under format `code` (UTF-8). date1904: the workbook counts
// dates from 1904.
std::string Format(double value, const std::string& code, bool date1904 = false);

// The displayed text of a text cell: a format's text section (the fourth, or a single section
// holding '@') puts its literals around the text; otherwise the text shows as it is.
std::string FormatText(const std::string& text, const std::string& code);

// General format: up to 11 characters, as in a cell of standard width.
std::string General(double value);

}  // namespace quillo::numfmt
