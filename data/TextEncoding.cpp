/*
 * Works out a file's encoding from its lines and turns UTF-8 lines into CP932. EncodingRecognizer
 * is fed the lines in order. The first line either fixes the encoding by its mark or starts it as
 * UTF-8, and any later unmarked line that is not valid UTF-8 switches it to CP932 for good.
 * LineDecoder then converts the lines of the known encoding, reusing one buffer from call to call.
 */
#include "data/TextEncoding.h"

#include <algorithm>

#include "base/Cp932.h"
#include "base/Utf8.h"
#include "data/LostCharacters.h"

namespace quillo {

TextEncoding EncodingByMark(std::string_view firstLine) {
    if (firstLine.substr(0, Utf8Mark.size()) == Utf8Mark) return TextEncoding::Utf8;
    // FF FE little-endian, FE FF big-endian (FF FE 00 00, UTF-32, is not readable either).
    const std::string_view start = firstLine.substr(0, 2);
    if (start == "\xFF\xFE" || start == "\xFE\xFF") return TextEncoding::Utf16;
    return TextEncoding::Unknown;
}

std::string_view EncodingRecognizer::Take(std::string_view line) {
    if (encoding_ == TextEncoding::Unknown) {
        encoding_ = EncodingByMark(line);
        byMark_ = encoding_ != TextEncoding::Unknown;
        if (encoding_ == TextEncoding::Utf8) line.remove_prefix(Utf8Mark.size());
        // With no mark the file starts out as UTF-8, but the check below still runs on this same
        // line, so an invalid first line already yields Cp932.
        if (!byMark_) encoding_ = TextEncoding::Utf8;
    }
    if (!byMark_ && encoding_ == TextEncoding::Utf8 && !utf8::IsValid(line)) encoding_ = TextEncoding::Cp932;
    return line;
}

LineDecoder::LineDecoder(TextEncoding encoding, std::string fileName, LostCharacters* lost)
    : encoding_(encoding), fileName_(std::move(fileName)), lost_(lost) {}

std::string_view LineDecoder::Decode(std::string_view line, int lineNumber) {
    if (encoding_ != TextEncoding::Utf8) return line;
    // The buffer is sized for the worst-case CP932 length and only grows, at least doubling, so
    // lines of similar size reuse it without allocating.
    const size_t needed = cp932::MaxCp932Bytes(line.size());
    if (needed > capacity_) {
        capacity_ = std::max(needed, 2 * capacity_);
        text_.reset(new char[capacity_]);
    }
    lostHere_.clear();
    const size_t length = cp932::FromUtf8Into(line, text_.get(), &lostHere_);
    if (lost_)
        for (std::string_view character : lostHere_) lost_->Add(fileName_, lineNumber, character);
    return std::string_view(text_.get(), length);
}

}  // namespace quillo
