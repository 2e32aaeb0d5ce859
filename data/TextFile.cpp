#include "data/TextFile.h"

#include "base/FileNames.h"
#include "data/LineFile.h"

namespace quillo {

TextLines ReadTextLines(const std::string& path, LostCharacters* lost, size_t keepLines) {
    TextLines result;
    LineFile file;
    if (!file.Open(path)) return result;
    // The lines are kept as they stand until the encoding is known: a UTF-8 file is only known
    // as such at its end.
    EncodingRecognizer recognizer;
    std::string_view line;
    while (file.NextLine(line)) {
        line = recognizer.Take(line);
        if (recognizer.Encoding() == TextEncoding::Utf16) {
            result.status = TextLines::Status::Utf16;
            result.encoding = TextEncoding::Utf16;
            return result;
        }
        if (result.lines.size() < keepLines)
            result.lines.emplace_back(line);
        else if (recognizer.ByMark() || recognizer.Encoding() == TextEncoding::Cp932)
            break;  // nothing further can change the encoding
    }
    result.status = TextLines::Status::Read;
    result.encoding = recognizer.Encoding() == TextEncoding::Unknown ? TextEncoding::Cp932 : recognizer.Encoding();
    if (result.encoding == TextEncoding::Utf8) {
        LineDecoder decoder(result.encoding, DisplayFileName(path), lost);
        for (size_t i = 0; i < result.lines.size(); ++i)
            result.lines[i] = std::string(decoder.Decode(result.lines[i], static_cast<int>(i + 1)));
    }
    return result;
}

}  // namespace quillo
