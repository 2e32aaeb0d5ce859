#include "base/Utf8.h"

#include <cstdint>
#include <cstring>

namespace quillo::utf8 {

bool IsValid(std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // Most of a CSV file is ASCII: skip it eight bytes at a time.
        while (left >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL) break;
            p += 8;
            left -= 8;
        }
        if (left == 0) break;
        const auto b = static_cast<unsigned char>(*p);
        if (b < 0x80) {
            ++p;
            --left;
            continue;
        }
        // Japanese text is mostly three-byte characters whose lead byte puts no limit on the
        // second byte (all but E0 and ED): checked here without the general rules.
        if (left >= 3 && (b & 0xF0) == 0xE0 && b != 0xE0 && b != 0xED &&
            (static_cast<unsigned char>(p[1]) & 0xC0) == 0x80 && (static_cast<unsigned char>(p[2]) & 0xC0) == 0x80) {
            p += 3;
            left -= 3;
            continue;
        }
        const size_t n = CharLength(std::string_view(p, left));
        if (n == 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

}  // namespace quillo::utf8
