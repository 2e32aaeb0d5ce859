#pragma once
// CP932 (Shift-JIS) <-> UTF-8. Model and file data stay CP932 bytes; they are converted only
// where they meet the screen, the workbook or a file name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::cp932 {

// True when byte b starts a double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Position of the first `sep` (a single-byte character) at or after `from`, scanning character by
// character so that a trail byte never matches; std::string::npos when there is none.
size_t FindChar(std::string_view text, char sep, size_t from = 0);

// Strict conversions: nullopt when a byte sequence is not valid CP932 (decode) or a character
// has no CP932 form (encode). Nothing is ever dropped silently.
std::optional<std::string> ToUtf8(std::string_view cp932);
std::optional<std::string> FromUtf8(std::string_view utf8);

// 〓 (geta mark), which stands in for a character that CP932 cannot hold.
inline constexpr std::string_view Substitute = "\x81\xAC";

// Lenient conversion of text read from a UTF-8 file: appends the CP932 form of utf8 to out. A
// character without a CP932 form, and a byte that is not part of a well-formed UTF-8 character,
// becomes Substitute, and the bytes it stands for are appended to lost (when given), in order. A
// comma stays a comma and no other character becomes one, so a line has as many fields after the
// conversion as before.
void AppendFromUtf8(std::string_view utf8, std::string& out, std::vector<std::string_view>* lost = nullptr);

// The same written to out, which must have room for MaxCp932Bytes(utf8.size()) bytes; returns the
// bytes written. For a reader that converts line after line into one buffer.
size_t FromUtf8Into(std::string_view utf8, char* out, std::vector<std::string_view>* lost = nullptr);

// No character grows beyond two bytes (a stray byte becomes the two of 〓).
constexpr size_t MaxCp932Bytes(size_t utf8Bytes) { return 2 * utf8Bytes; }

// For display of outside data that may hold stray bytes: invalid bytes become U+FFFD.
std::string ToUtf8Lossy(std::string_view cp932);

// Cuts text to at most maxBytes bytes without splitting a double-byte character.
std::string TruncateBytes(std::string_view cp932, size_t maxBytes);

}  // namespace quillo::cp932
