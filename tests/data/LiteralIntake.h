#pragma once
// Straightforward reference versions of reading, code conversion and sorting: every converted
// value re-reads its code file line by line, every field is found by a fresh scan of its line,
// and the sort is a selection that rebuilds both keys for every comparison. Used by the tests
// and the intake benchmark to check the real implementation against; never part of the program.
#include <string>
#include <string_view>
#include <vector>

#include "app/Cp932.h"
#include "app/StringTable.h"
#include "data/CodeConversion.h"
#include "data/CsvReader.h"
#include "data/LineFile.h"
#include "data/RecordTable.h"
#include "data/Sorting.h"
#include "template/TemplateModel.h"

namespace quillo::literal {

struct CodeState {
    std::string templateFolder;
    int codeFileWarning = 1;
    int messages = 0;
};

inline std::string ConvertCode(const std::string& storedPath, const std::string& value, CodeState& st) {
    LineFile file;
    bool opened = file.Open(CodeFilePrimaryPath(storedPath));
    if (!opened && CodeFileName(storedPath) != storedPath)
        opened = file.Open(CodeFileFallbackPath(storedPath, st.templateFolder));
    if (!opened) {
        if (st.codeFileWarning == 1) {
            st.codeFileWarning = 0;
            ++st.messages;
        }
        return value;
    }
    std::string_view line;
    while (file.NextLine(line)) {
        const size_t comma = cp932::FindChar(line, ',');
        if (comma == std::string_view::npos) continue;
        const std::string_view code = line.substr(0, comma);
        const std::string_view text = line.substr(comma + 1);
        if (value == code) return std::string(text);
        if (value == text) return std::string(code);
    }
    return value;
}

// Reads records the long way; table must have the counted number of rows.
inline void ReadRecords(const std::vector<std::string>& files, const TemplateModel& model, RecordTable& table,
                        CodeState& st) {
    int recordsRead = 0;
    const std::string placeholder = LoadStringText(IdSerialNoPlaceholder);
    for (const std::string& path : files) {
        if (path.empty() || recordsRead >= table.RecordCount()) break;
        LineFile file;
        if (!file.Open(path)) continue;
        std::string_view line;
        while (recordsRead < table.RecordCount() && file.NextLine(line)) {
            if (cp932::FindChar(line, ',') == std::string_view::npos) continue;
            int k = 0;
            for (int i = 0; i < model.CellCount() && k < SlotsPerRecord; ++i) {
                const TemplateCell& c = model.cells[i];
                if (c.isFieldCell != 1) continue;
                std::string v;
                if (c.fieldNumber == RunningNumberField)
                    v = placeholder;
                else if (c.fieldNumber != 0) {
                    v = NthField(line, c.fieldNumber, ',');
                    if (c.codeConversion != 0) v = ConvertCode(FixedString(c.codeFilePath), v, st);
                }
                table.Slot(recordsRead, k++) = v;
            }
            ++recordsRead;
        }
    }
}

// Selection sort exactly as the order is defined: for every output position walk the unplaced
// rows, building each key anew; an equal key replaces the candidate.
inline void SortRecords(RecordTable& table, int first, int second, bool descending) {
    const int n = table.RecordCount();
    size_t width = 0;
    if (second >= 0)
        for (int i = 0; i < n; ++i)
            width = std::max(width, (first >= 0 && first < SlotsPerRecord ? table.Slot(i, first) : std::string()).size());
    std::vector<std::string> temp(static_cast<size_t>(n) * SlotsPerRecord);
    std::vector<char> placed(n, 0);
    for (int p = 0; p < n; ++p) {
        int candidate = -1;
        for (int i = 0; i < n; ++i) {
            if (placed[i]) continue;
            if (candidate < 0) {
                candidate = i;
                continue;
            }
            const int c = CompareCp932(BuildSortKey(table, i, first, second, width),
                                       BuildSortKey(table, candidate, first, second, width));
            if (descending ? c >= 0 : c <= 0) candidate = i;
        }
        for (int k = 0; k < SlotsPerRecord; ++k)
            temp[static_cast<size_t>(p) * SlotsPerRecord + k] = table.Slot(candidate, k);
        placed[candidate] = 1;
    }
    for (int p = 0; p < n; ++p)
        for (int k = 0; k < SlotsPerRecord; ++k) table.Slot(p, k) = temp[static_cast<size_t>(p) * SlotsPerRecord + k];
}

}  // namespace quillo::literal
