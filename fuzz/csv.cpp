// The two passes over the input files with code files: the input is cut into a CSV file, a code
// file and a field map. Each byte of the map makes one field cell: 0 nothing assigned, 255 the
// running number, else a CSV field (byte % 101); an odd byte converts through the code file. The
// split helpers must agree with each other on every line, and a line read as UTF-8 must keep its
// commas, and no more, in its CP932 text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "base/Cp932.h"
#include "data/CsvReader.h"
#include "data/RecordTable.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateModel.h"

using namespace quillo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto parts = fuzz::Parts(input, 3);
    const std::string csv = fuzz::WriteFile("in.csv", parts[0]);
    const std::string codes = fuzz::WriteFile("codes.csv", parts[1]);

    // Every line: SplitFields, NthField and CountSeparators agree.
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (start <= parts[0].size()) {
        size_t end = parts[0].find('\n', start);
        if (end == std::string_view::npos) end = parts[0].size();
        const std::string_view line = parts[0].substr(start, end - start);
        SplitFields(line, ',', fields);
        if (static_cast<int>(fields.size()) != CountSeparators(line, ',') + 1) std::abort();
        for (size_t n = 0; n < fields.size() && n < 64; ++n)
            if (NthField(line, static_cast<int>(n + 1), ',') != fields[n]) std::abort();
        const std::vector<std::string_view> all = fields;
        SplitFields(line, ',', fields, 3);
        if (fields.size() != std::min<size_t>(3, all.size()) || !std::equal(fields.begin(), fields.end(), all.begin()))
            std::abort();
        std::string converted;
        cp932::AppendFromUtf8(line, converted);
        if (CountSeparators(converted, ',') != std::count(line.begin(), line.end(), ',')) std::abort();
        start = end + 1;
    }

    TemplateModel model;
    int cells = 0;
    for (unsigned char b : parts[2]) {
        if (cells == MaxFieldCells) break;
        TemplateCell& c = model.cells[static_cast<size_t>(cells++)];
        c.isFieldCell = 1;
        c.fieldNumber = b == 255 ? RunningNumberField : b % 101;
        if ((b & 1) && c.fieldNumber != RunningNumberField && c.fieldNumber != 0) {
            SetFixedString(c.codeFilePath, codes);
            c.codeConversion = 1;
        }
    }
    model.layout.cellCount = static_cast<uint16_t>(cells);

    test::ScriptedMessenger messenger;
    int count = 0;
    InputEncodings encodings;
    if (!CountRecords({csv, csv}, 1000, messenger, nullptr, count, encodings)) return 0;
    RecordTable table(count);
    test::RecordingProgress progress;
    ReadState state;
    ReadRecords({csv, csv}, encodings, model, table, progress, messenger, fuzz::Folder(), state);
    if (state.recordsRead > count) std::abort();
    return 0;
}
