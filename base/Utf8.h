#pragma once
// UTF-8 as it stands in files: where a character's bytes end, and whether a text is UTF-8 at all.
#include <cstddef>
#include <string_view>

namespace quillo::utf8 {

// Length (1-4) of the well-formed UTF-8 character at the start of text, or 0 when the bytes there
// are not one: a stray continuation byte, a cut or over-long sequence, a surrogate, or a code
// point beyond U+10FFFF. 0 for empty text. Inline: it runs once for every character of a file.
inline size_t CharLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char b = p[0];
    if (b < 0x80) return 1;
    // The second byte's range depends on the lead byte: this is what rules out over-long forms,
    // surrogates (ED A0-BF) and code points beyond U+10FFFF (F4 90-BF).
    size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || p[1] < low || p[1] > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    return length;
}

// The code point of a well-formed character of `length` bytes (as CharLength gave it).
inline char32_t CodePoint(std::string_view text, size_t length) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    switch (length) {
        case 1: return p[0];
        case 2: return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
        case 3: return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        default:
            return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
                   (p[3] & 0x3F);
    }
}

// True when every byte of text belongs to a well-formed UTF-8 character (plain ASCII is).
bool IsValid(std::string_view text);

// The characters of a text the program made (well-formed UTF-8), as a sheet counts a header's or
// a name's length: every byte that is not a continuation byte starts one.
inline size_t CharacterCount(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The first `count` characters of such a text, never cut inside one.
inline std::string_view FirstCharacters(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == count) return text.substr(0, i);
    }
    return text;
}

}  // namespace quillo::utf8
