#pragma once
// Texts of the template and the records (CP932) as the workbook model holds them (UTF-8).
#include <string>
#include <string_view>

namespace quillo {

// Stray bytes (outside data) show as U+FFFD in the cell rather than vanishing.
std::string ModelText(std::string_view cp932);

}  // namespace quillo
