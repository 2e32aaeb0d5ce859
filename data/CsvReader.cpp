#include "data/CsvReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <new>

#include "base/Cp932.h"
#include "base/FileNames.h"
#include "base/Messenger.h"
#include "base/Progress.h"
#include "base/StringTable.h"
#include "data/CodeConversion.h"
#include "data/LineFile.h"
#include "data/RecordTable.h"
#include "template/TemplateModel.h"

namespace quillo {

namespace {

// The message for an input file that could not be opened: a lack of permission is named as
// such; any other failure asks whether another program holds the file.
StringId OpenFailure(const LineFile& file) {
    return file.OpenError() == EACCES || file.OpenError() == EPERM ? StringId::InputNotPermitted : StringId::InputOpenFailed;
}

// What a field cell puts into its slot.
struct SlotSource {
    int fieldNumber;  // 0 nothing, RunningNumberField the placeholder, else a CSV field
    bool convert;
    std::string codeFilePath;
    bool resolved = false;             // code file looked up (on the first record)
    const CodeTable* table = nullptr;  // null when it could not be opened
};

std::vector<SlotSource> SlotSources(const TemplateModel& model) {
    std::vector<SlotSource> out;
    const int cells = std::min<int>(model.CellCount(), static_cast<int>(model.cells.size()));
    for (int i = 0; i < cells && static_cast<int>(out.size()) < SlotsPerRecord; ++i) {
        const TemplateCell& c = model.cells[i];
        if (c.isFieldCell != 1) continue;
        SlotSource s{c.fieldNumber, false, {}};
        if (s.fieldNumber != 0 && s.fieldNumber != RunningNumberField && c.codeConversion != 0) {
            s.convert = true;
            s.codeFilePath = FixedString(c.codeFilePath);
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Calls onSep(position) for every separator of text, found character-wise. A separator byte
// (below 0x40, so never a valid trail byte) found by memchr is a real separator unless the byte
// before it starts a double-byte character. Any byte that cannot start one ends a character, so
// only the run of lead-byte values directly before the hit needs looking at: an odd run means its
// last byte is a lead byte and the separator byte is its trail.
// onSep returns false to stop the scan.
template <class F>
inline void ScanSeparators(std::string_view text, char sep, F&& onSep) {
    const char* p = text.data();
    const size_t n = text.size();
    size_t boundary = 0;  // a known character start
    size_t from = 0;
    while (from < n) {
        const void* hit = std::memchr(p + from, sep, n - from);
        if (!hit) return;
        const size_t j = static_cast<const char*>(hit) - p;
        size_t run = 0;
        while (j - run > boundary && cp932::IsLeadByte(static_cast<unsigned char>(p[j - run - 1]))) ++run;
        if (run % 2 == 0 && !onSep(j)) return;
        boundary = from = j + 1;
    }
}

}  // namespace

void SplitFields(std::string_view line, char sep, std::vector<std::string_view>& fields, size_t maxFields) {
    fields.clear();
    if (maxFields == 0) return;
    size_t start = 0;
    bool cut = false;
    ScanSeparators(line, sep, [&](size_t pos) {
        fields.push_back(line.substr(start, pos - start));
        start = pos + 1;
        cut = fields.size() == maxFields;
        return !cut;
    });
    if (!cut) fields.push_back(line.substr(start));
}

std::string NthField(std::string_view line, int n, char sep) {
    if (n < 1) return std::string();
    size_t start = 0;
    for (int i = 1;; ++i) {
        const size_t end = cp932::FindChar(line, sep, start);
        if (i == n)
            return std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return std::string();
        start = end + 1;
    }
}

int CountSeparators(std::string_view line, char sep) {
    int count = 0;
    ScanSeparators(line, sep, [&](size_t) {
        ++count;
        return true;
    });
    return count;
}

namespace {

bool CountRecordsIn(const std::vector<std::string>& files, int maxRecordCount, Messenger& messenger,
                    QObject* owner, int& recordCount) {
    recordCount = 0;
    int smallest = INT_MAX;
    int largest = 0;
    const bool limited = maxRecordCount > 0;
    int fileIndex = 0;
    for (const std::string& path : files) {
        if (path.empty() || fileIndex++ >= 20) break;
        LineFile file;
        if (!file.Open(path)) {
            messenger.ShowMessage(owner, DisplayName(path), OpenFailure(file), StyleStop);
            continue;
        }
        std::string_view line;
        while (file.NextLine(line)) {
            const int commas = CountSeparators(line);
            if (commas == 0) continue;
            ++recordCount;
            const int fields = commas + 1;
            if (fields < smallest) smallest = fields;
            if (fields > largest) largest = fields;
            if (limited && recordCount >= maxRecordCount) {
                char prefix[32];
                std::snprintf(prefix, sizeof prefix, "%d件\n", maxRecordCount);
                messenger.ShowMessage(owner, prefix, StringId::RecordLimitReached, StyleInformation);
                break;
            }
        }
        file.Close();
        if (limited && recordCount >= maxRecordCount) break;
    }
    if (recordCount == 0) {
        messenger.ShowMessage(owner, "", StringId::NoReadableData, StyleInformation);
        return false;
    }
    if (smallest != largest) {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "[%d ～ %d] ", smallest, largest);
        if (messenger.ShowMessage(owner, prefix, StringId::FieldCountsDiffer, StyleYesNoQuestion) != AnswerYes)
            return false;
    }
    return true;
}

}  // namespace

bool CountRecords(const std::vector<std::string>& files, int maxRecordCount, Messenger& messenger,
                  QObject* owner, int& recordCount) {
    try {
        return CountRecordsIn(files, maxRecordCount, messenger, owner, recordCount);
    } catch (const std::bad_alloc&) {
        // A line too long to hold in memory.
        messenger.ShowMessage(owner, "", StringId::OutOfMemory, StyleStop);
        return false;
    }
}

bool ReadRecords(const std::vector<std::string>& files, const TemplateModel& model, RecordTable& table,
                 Progress& progress, Messenger& messenger, const std::string& templateFolder,
                 ReadState& state) {
    QObject* owner = progress.Owner();
    state.recordsRead = 0;
    state.codeFileWarning = 1;
    const int recordCount = table.RecordCount();
    try {
        std::vector<SlotSource> sources = SlotSources(model);
        const char* placeholderText = LoadStringText(StringId::SerialNoPlaceholder);
        const std::string placeholder =
            cp932::FromUtf8(placeholderText ? placeholderText : "[Serial No]").value_or("[Serial No]");
        CodeConverter converter(templateFolder, messenger, owner, state.codeFileWarning);
        std::vector<std::string_view> fields;
        fields.reserve(128);
        // Only the fields some cell takes are split off (at least two, to tell a record): a line
        // of millions of commas costs no more memory than the line itself.
        size_t neededFields = 2;
        for (const SlotSource& s : sources)
            if (s.fieldNumber != RunningNumberField) neededFields = std::max<size_t>(neededFields, s.fieldNumber);

        int fileIndex = 0;
        for (const std::string& path : files) {
            if (path.empty() || fileIndex++ >= 20 || state.recordsRead >= recordCount) break;
            LineFile file;
            if (!file.Open(path)) {
                messenger.ShowMessage(owner, DisplayName(path), OpenFailure(file), StyleStop);
                continue;
            }
            std::string_view line;
            while (state.recordsRead < recordCount && file.NextLine(line)) {
                SplitFields(line, ',', fields, neededFields);
                if (fields.size() < 2) continue;  // no comma: not a record
                const int row = state.recordsRead;
                for (size_t k = 0; k < sources.size(); ++k) {
                    SlotSource& s = sources[k];
                    std::string& slot = table.Slot(row, static_cast<int>(k));
                    if (s.fieldNumber == 0) {
                        slot.clear();
                    } else if (s.fieldNumber == RunningNumberField) {
                        slot = placeholder;
                    } else {
                        const size_t n = s.fieldNumber;
                        std::string_view value = n <= fields.size() ? fields[n - 1] : std::string_view();
                        const std::string* converted = nullptr;
                        if (s.convert) {
                            if (!s.resolved) {
                                s.table = converter.TableFor(s.codeFilePath);
                                s.resolved = true;
                            }
                            if (s.table) converted = s.table->Find(value);
                        }
                        if (converted)
                            slot = *converted;
                        else
                            slot.assign(value);
                    }
                }
                ++state.recordsRead;
                progress.SetPosition(state.recordsRead);
            }
            file.Close();
        }
    } catch (const std::bad_alloc&) {
        messenger.ShowMessage(owner, "", StringId::OutOfMemory, StyleStop);
        return false;
    }
    return true;
}

}  // namespace quillo
