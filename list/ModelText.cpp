/*
 * Converts CP932 text to UTF-8, strictly first, otherwise by the lossy conversion.
 */
#include "list/ModelText.h"

#include "base/Cp932.h"

namespace quillo {

std::string ModelText(std::string_view cp932) {
    if (auto s = cp932::ToUtf8(cp932)) return *s;
    return cp932::ToUtf8Lossy(cp932);
}

}  // namespace quillo
