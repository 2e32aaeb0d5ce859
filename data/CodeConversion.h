#pragma once
// Code files: lines of "code,text". A value equal to a code becomes its text, a value equal to a
// text becomes its code; the first matching line decides. Each code file is read once per run and
// looked up in memory.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/StringTable.h"

class QObject;

namespace quillo {

class LostCharacters;
class Messenger;

// The code-to-text pairs of one code file, reduced to "value -> result" with the first matching
// line winning, exactly as a line-by-line lookup would decide.
class CodeTable {
public:
    // Adds one line of the file; lines without a comma are ignored.
    void AddLine(std::string_view line);
    // The converted value, or nullptr when no line matches (the value then stays as it is).
    const std::string* Find(std::string_view value) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> map_;
};

// Converts values through code files for one run. The stored code-file path is CP932 bytes; it is
// opened as is, else (when it has a folder part, '\' or '/') as templateFolder + its file name.
// When neither opens, OpenFailed (prefix: path + "\n") is shown once per run, governed by
// codeFileWarning (1 = not shown yet), and values stay unchanged; a code file in UTF-16 is told
// the same way with Utf16NotRead (prefix: the path). A code file may be CP932 or UTF-8 (see
// TextEncoding.h); the characters of a UTF-8 one that CP932 cannot hold go to lost (when given).
class CodeConverter {
public:
    CodeConverter(std::string templateFolder, Messenger& messenger, QObject* owner, int& codeFileWarning,
                  LostCharacters* lost = nullptr);
    ~CodeConverter();

    // The value converted through the code file at codeFilePath (stored CP932 bytes).
    std::string ConvertCode(const std::string& codeFilePath, const std::string& value);

    // The parsed code file for a stored path, loaded on first use; nullptr when it opens neither
    // at its path nor in the template folder (OpenFailed is then shown if not shown yet in this run).
    const CodeTable* TableFor(const std::string& codeFilePath);
    // Shows OpenFailed for codeFilePath unless already shown in this run.
    void ReportMissing(const std::string& codeFilePath);

    // How often a code file was opened and parsed (once per distinct stored path).
    int FilesLoaded() const { return filesLoaded_; }

private:
    // Shows id with prefix unless a code-file failure was already shown in this run.
    void Report(const std::string& prefix, StringId id);

    std::string templateFolder_;
    Messenger& messenger_;
    QObject* owner_;
    int& codeFileWarning_;
    LostCharacters* lost_;
    int filesLoaded_ = 0;
    // nullptr marks a code file that could not be read in this run.
    std::unordered_map<std::string, std::unique_ptr<CodeTable>> tables_;
};

// The file name part of a stored path (CP932 bytes): after its last '\' or '/', found
// character-wise so that a trail byte 0x5C (as in "表") is not taken for a separator.
std::string CodeFileName(const std::string& storedPath);

// The UTF-8 paths tried for a stored code-file path, in order.
std::string CodeFilePrimaryPath(const std::string& storedPath);
std::string CodeFileFallbackPath(const std::string& storedPath, const std::string& templateFolder);

}  // namespace quillo
