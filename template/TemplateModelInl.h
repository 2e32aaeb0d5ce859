/*
 * Defines SetFixedString: the cut string's bytes are copied in and a terminator is placed right
 * after them.
 */
#pragma once
#include "base/Cp932.h"

namespace quillo {

template <size_t N>
void SetFixedString(std::array<char, N>& a, const std::string& s) {
    const std::string cut = cp932::TruncateBytes(s, N - 1);
    std::copy(cut.begin(), cut.end(), a.begin());
    a[cut.size()] = '\0';
}

}  // namespace quillo
