#pragma once
// UTF-8 as it stands in files: where a character's bytes end, and whether a text is UTF-8 at all.
#include <cstddef>
#include <string_view>

namespace quillo::utf8 {

// Length (1-4) of the well-formed UTF-8 character at the start of text, or 0 when the bytes there
// are not one: a stray continuation byte, a cut or over-long sequence, a surrogate, or a code
// point beyond U+10FFFF. 0 for empty text.
size_t CharLength(std::string_view text);

// The code point of a well-formed character of `length` bytes (as CharLength gave it).
char32_t CodePoint(std::string_view text, size_t length);

// True when every byte of text belongs to a well-formed UTF-8 character (plain ASCII is).
bool IsValid(std::string_view text);

}  // namespace quillo::utf8
