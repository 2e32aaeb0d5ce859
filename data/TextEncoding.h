#pragma once
// The encodings a CSV or code file may have, told apart file by file from the file's own bytes:
// a file that starts with a UTF-16 byte-order mark is not read at all (its lines are not lines of
// bytes); one that starts with the UTF-8 mark is UTF-8; otherwise it is UTF-8 when every byte is
// well-formed UTF-8 (Japanese CP932 text practically never is, and plain ASCII reads the same
// either way), and CP932 when not. Whatever the file had, the rest of the program sees CP932.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

class LostCharacters;

enum class TextEncoding : uint8_t {
    Unknown,  // not looked at (the file could not be opened)
    Cp932,
    Utf8,
    Utf16,    // starts with a UTF-16 byte-order mark: never read
};

inline constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Follows a file's lines as they are read, the first line first, and says which encoding they
// have so far.
class EncodingRecognizer {
public:
    // Takes the next line; returns it without the UTF-8 byte-order mark.
    std::string_view Take(std::string_view line);

    // Utf16 or Utf8 by the mark; else Utf8 while every line taken was well-formed UTF-8, and
    // Cp932 from the first line that was not. Unknown before the first line.
    TextEncoding Encoding() const { return encoding_; }
    // True when the mark decided the encoding: no later line can change it.
    bool ByMark() const { return byMark_; }

private:
    TextEncoding encoding_ = TextEncoding::Unknown;
    bool byMark_ = false;
};

// The encoding a mark at the start of firstLine gives, or Unknown when it has none.
TextEncoding EncodingByMark(std::string_view firstLine);

// Turns the lines of a file of a known encoding into the program's CP932 text. CP932 lines pass
// as they are; in UTF-8 lines each character that CP932 cannot hold becomes 〓 and is noted in
// `lost` with the file's name and the line's number.
class LineDecoder {
public:
    LineDecoder(TextEncoding encoding, std::string fileName, LostCharacters* lost);

    // The CP932 text of line number lineNumber (from 1), the UTF-8 mark already taken off; valid
    // until the next call.
    std::string_view Decode(std::string_view line, int lineNumber);

private:
    TextEncoding encoding_;
    std::string fileName_;
    LostCharacters* lost_;
    std::unique_ptr<char[]> text_;  // grown as lines need, never cleared
    size_t capacity_ = 0;
    std::vector<std::string_view> lostHere_;
};

}  // namespace quillo
