#pragma once
// Straightforward reference versions of reading, code conversion and sorting: every converted
// value re-reads its code file line by line, every field is found by a fresh scan of its line,
// and the sort is a selection that rebuilds both keys for every comparison. Used by the tests
// and the intake benchmark to check the real implementation against; never part of the program.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/Cp932.h"
#include "base/StringTable.h"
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

// Opens and reads the code file from its start for every value, a line at a time.
inline std::string ConvertCode(const std::string& storedPath, const std::string& value, CodeState& st) {
    std::FILE* f = std::fopen(CodeFilePrimaryPath(storedPath).c_str(), "rb");
    if (!f && CodeFileName(storedPath) != storedPath)
        f = std::fopen(CodeFileFallbackPath(storedPath, st.templateFolder).c_str(), "rb");
    if (!f) {
        if (st.codeFileWarning == 1) {
            st.codeFileWarning = 0;
            ++st.messages;
        }
        return value;
    }
    std::string result = value;
    char* buf = nullptr;
    size_t cap = 0;
    ssize_t got;
    while ((got = ::getline(&buf, &cap, f)) > 0) {
        std::string_view line(buf, static_cast<size_t>(got));
        const size_t z = line.find('\x1A');
        if (z != std::string_view::npos) line = line.substr(0, z);
        if (!line.empty() && line.back() == '\n') {
            line.remove_suffix(1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        }
        const size_t comma = cp932::FindChar(line, ',');
        if (comma != std::string_view::npos) {
            const std::string_view code = line.substr(0, comma);
            const std::string_view text = line.substr(comma + 1);
            if (value == code) {
                result = std::string(text);
                break;
            }
            if (value == text) {
                result = std::string(code);
                break;
            }
        }
        if (z != std::string_view::npos) break;
    }
    std::free(buf);
    std::fclose(f);
    return result;
}

// Reads records the long way; table must have the counted number of rows.
inline void ReadRecords(const std::vector<std::string>& files, const TemplateModel& model, RecordTable& table,
                        CodeState& st) {
    int recordsRead = 0;
    const std::string placeholder = LoadStringText(StringId::SerialNoPlaceholder);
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
