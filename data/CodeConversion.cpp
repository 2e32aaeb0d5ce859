/*
 * Turns "code,text" files into lookup tables and converts values through them. CodeConverter keeps
 * one table per stored path. It tries the path itself, then the template folder plus the file
 * name. A file that cannot be read is cached as null and never reread. Every failure goes through
 * Report, where the caller's codeFileWarning lets only the first one of a run reach the user.
 */
#include "data/CodeConversion.h"

#include <new>

#include "base/Cp932.h"
#include "base/FileNames.h"
#include "base/Messenger.h"
#include "data/TextFile.h"

namespace quillo {

void CodeTable::AddLine(std::string_view line) {
    const size_t comma = cp932::FindChar(line, ',');
    if (comma == std::string_view::npos) return;
    // Only the first comma splits: "A,B,C" gives code "A" and text "B,C".
    std::string code(line.substr(0, comma));
    std::string text(line.substr(comma + 1));
    // The first line that matches decides: a value equal to this line's code gets its text, else
    // a value equal to its text gets its code. Earlier lines keep what they already decided.
    map_.try_emplace(code, text);
    // Example: lines "1,X" then "X,2" give 1 -> X and X -> 1; the second line adds only 2 -> X.
    map_.try_emplace(std::move(text), std::move(code));
}

const std::string* CodeTable::Find(std::string_view value) const {
    auto it = map_.find(value);
    return it == map_.end() ? nullptr : &it->second;
}

std::string CodeFileName(const std::string& storedPath) {
    size_t nameStart = 0;
    size_t i = 0;
    while (i < storedPath.size()) {
        const auto b = static_cast<unsigned char>(storedPath[i]);
        if (cp932::IsLeadByte(b)) {
            i += 2;
            continue;
        }
        if (b == '\\' || b == '/') nameStart = i + 1;
        ++i;
    }
    // With no separator the whole path comes back, and TableFor reads that equal length as a path
    // without a folder.
    return storedPath.substr(nameStart);
}

std::string CodeFilePrimaryPath(const std::string& storedPath) {
    return cp932::ToUtf8Lossy(storedPath);
}

std::string CodeFileFallbackPath(const std::string& storedPath, const std::string& templateFolder) {
    std::string folder = templateFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + cp932::ToUtf8Lossy(CodeFileName(storedPath));
}

CodeConverter::CodeConverter(std::string templateFolder, Messenger& messenger, QObject* owner,
                             int& codeFileWarning, LostCharacters* lost)
    : templateFolder_(std::move(templateFolder)),
      messenger_(messenger),
      owner_(owner),
      codeFileWarning_(codeFileWarning),
      lost_(lost) {}

CodeConverter::~CodeConverter() = default;

const CodeTable* CodeConverter::TableFor(const std::string& codeFilePath) {
    auto it = tables_.find(codeFilePath);
    if (it != tables_.end()) {
        // A file that failed before is not reopened; ReportMissing is called again but shows
        // nothing once this run's warning is spent.
        if (!it->second) ReportMissing(codeFilePath);
        return it->second.get();
    }
    std::string path = CodeFilePrimaryPath(codeFilePath);
    TextLines file = ReadTextLines(path, lost_);
    const bool hasFolder = CodeFileName(codeFilePath).size() != codeFilePath.size();
    // The template folder is tried only when the stored path failed to open and has a folder part;
    // a UTF-16 file is not retried there.
    if (file.status == TextLines::Status::OpenFailed && hasFolder) {
        path = CodeFileFallbackPath(codeFilePath, templateFolder_);
        file = ReadTextLines(path, lost_);
    }
    std::unique_ptr<CodeTable> table;
    if (file.status == TextLines::Status::Read) {
        table = std::make_unique<CodeTable>();
        for (const std::string& line : file.lines) table->AddLine(line);
        ++filesLoaded_;
    }
    it = tables_.emplace(codeFilePath, std::move(table)).first;
    if (file.status == TextLines::Status::Utf16)
        Report(DisplayName(path), StringId::Utf16NotRead);
    else if (file.status == TextLines::Status::OpenFailed)
        ReportMissing(codeFilePath);
    return it->second.get();
}

void CodeConverter::ReportMissing(const std::string& codeFilePath) {
    Report(cp932::ToUtf8Lossy(codeFilePath) + "\n", StringId::OpenFailed);
}

void CodeConverter::Report(const std::string& prefix, StringId id) {
    // Any value other than 1 silences the report. Clearing it before showing keeps later failures
    // of the run silent, for every converter given the same int.
    if (codeFileWarning_ != 1) return;
    codeFileWarning_ = 0;
    messenger_.ShowMessage(owner_, prefix, id, StyleStop);
}

std::string CodeConverter::ConvertCode(const std::string& codeFilePath, const std::string& value) {
    const CodeTable* table = TableFor(codeFilePath);
    // With no table, or no matching line, the value passes through unchanged.
    if (!table) return value;
    const std::string* found = table->Find(value);
    return found ? *found : value;
}

}  // namespace quillo
