#include "data/CsvReader.h"

#include <climits>
#include <cstdio>
#include <new>

#include "app/Cp932.h"
#include "app/Messenger.h"
#include "app/Progress.h"
#include "app/StringTable.h"
#include "data/CodeConversion.h"
#include "data/LineFile.h"
#include "data/RecordTable.h"
#include "template/TemplateModel.h"

namespace quillo {

namespace {

constexpr int MsgMemoryFailed = 34001;
constexpr int MsgOpenFailed = 34025;
constexpr int MsgLimitReached = 34026;
constexpr int MsgFieldCountsDiffer = 34027;
constexpr int MsgNoData = 34028;

// What a field cell puts into its slot.
struct SlotSource {
    int fieldNumber;  // 0 nothing, RunningNumberField the placeholder, else a CSV field
    bool convert;
    std::string codeFilePath;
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

// Start and end of every field of line, found character-wise; equivalent to NthField for each n.
void SplitFields(std::string_view line, char sep, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = cp932::FindChar(line, sep, start);
        if (end == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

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
    size_t pos = 0;
    while ((pos = cp932::FindChar(line, sep, pos)) != std::string_view::npos) {
        ++count;
        ++pos;
    }
    return count;
}

bool CountRecords(const std::vector<std::string>& files, int maxRecordCount, Messenger& messenger,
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
            messenger.ShowMessage(owner, path, MsgOpenFailed, StyleStop);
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
                messenger.ShowMessage(owner, prefix, MsgLimitReached, StyleInformation);
                break;
            }
        }
        file.Close();
        if (limited && recordCount >= maxRecordCount) break;
    }
    if (recordCount == 0) {
        messenger.ShowMessage(owner, "", MsgNoData, StyleInformation);
        return false;
    }
    if (smallest != largest) {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "[%d ～ %d] ", smallest, largest);
        if (messenger.ShowMessage(owner, prefix, MsgFieldCountsDiffer, StyleYesNoQuestion) != AnswerYes)
            return false;
    }
    return true;
}

bool ReadRecords(const std::vector<std::string>& files, const TemplateModel& model, RecordTable& table,
                 Progress& progress, Messenger& messenger, const std::string& templateFolder,
                 ReadState& state) {
    QObject* owner = progress.Owner();
    state.recordsRead = 0;
    state.codeFileWarning = 1;
    const int recordCount = table.RecordCount();
    try {
        const std::vector<SlotSource> sources = SlotSources(model);
        const char* placeholderText = LoadStringText(IdSerialNoPlaceholder);
        const std::string placeholder =
            cp932::FromUtf8(placeholderText ? placeholderText : "[Serial No]").value_or("[Serial No]");
        CodeConverter converter(templateFolder, messenger, owner, state.codeFileWarning);
        std::vector<std::string_view> fields;
        fields.reserve(128);

        int fileIndex = 0;
        for (const std::string& path : files) {
            if (path.empty() || fileIndex++ >= 20 || state.recordsRead >= recordCount) break;
            LineFile file;
            if (!file.Open(path)) {
                messenger.ShowMessage(owner, path, MsgOpenFailed, StyleStop);
                continue;
            }
            std::string_view line;
            while (state.recordsRead < recordCount && file.NextLine(line)) {
                if (cp932::FindChar(line, ',') == std::string_view::npos) continue;
                SplitFields(line, ',', fields);
                const int row = state.recordsRead;
                for (size_t k = 0; k < sources.size(); ++k) {
                    const SlotSource& s = sources[k];
                    std::string& slot = table.Slot(row, static_cast<int>(k));
                    if (s.fieldNumber == 0) {
                        slot.clear();
                    } else if (s.fieldNumber == RunningNumberField) {
                        slot = placeholder;
                    } else {
                        const size_t n = s.fieldNumber;
                        std::string_view value = n <= fields.size() ? fields[n - 1] : std::string_view();
                        if (s.convert)
                            slot = converter.ConvertCode(s.codeFilePath, std::string(value));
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
        messenger.ShowMessage(owner, "", MsgMemoryFailed, StyleStop);
        return false;
    }
    return true;
}

}  // namespace quillo
