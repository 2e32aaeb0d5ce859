#pragma once
// A small text file read as lines of the program's CP932 text, whatever its encoding: code files
// and the CSV dropped on the template editor.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/TextEncoding.h"

namespace quillo {

class LostCharacters;

struct TextLines {
    enum class Status {
        Read,
        OpenFailed,  // cannot be opened, or not a regular file
        Utf16,       // starts with a UTF-16 byte-order mark: nothing read
    } status = Status::OpenFailed;
    TextEncoding encoding = TextEncoding::Unknown;
    std::vector<std::string> lines;  // CP932, the first keepLines lines of the file
};

// Reads path line by line (see LineFile) and keeps its first keepLines lines, converted to CP932.
// The rest of the file is read only as far as needed to recognise its encoding. Characters CP932
// cannot hold go to lost (when given) under the file's name.
TextLines ReadTextLines(const std::string& path, LostCharacters* lost, size_t keepLines = SIZE_MAX);

}  // namespace quillo
