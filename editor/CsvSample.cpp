#include "editor/CsvSample.h"

#include <algorithm>
#include <string_view>

#include "base/Messenger.h"
#include "data/CsvReader.h"
#include "data/LineFile.h"
#include "editor/FieldPalette.h"

namespace quillo {

DroppedFile ChooseDroppedFile(const std::vector<DroppedItem>& items) {
    DroppedFile chosen;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].isDirectory) continue;
        if (i > 0) return {DroppedFile::Kind::MoreThanOne, {}};
        chosen = {DroppedFile::Kind::OneFile, items[i].path};
    }
    return chosen;
}

CsvSampleResult ReadCsvSample(const std::string& path, FieldPalette& palette, Messenger& messenger, QObject* owner) {
    LineFile file;
    if (!file.Open(path)) {
        messenger.ShowMessage(owner, path + "\n", StringId::OpenFailed, StyleStop);
        return CsvSampleResult::OpenFailed;
    }
    // The palette shows this file only: nothing of an earlier file is left in lines or fields
    // that this one does not have.
    palette.fieldCount = 0;
    for (auto& line : palette.sampleValues) std::fill(line.begin(), line.end(), std::string());

    std::string_view line;
    std::vector<std::string_view> fields;
    for (int n = 0; n < SampleLineCount && file.NextLine(line); ++n) {
        const int commas = CountSeparators(line);
        if (commas == 0) {
            palette.fieldCount = 0;
            file.Close();
            messenger.ShowMessage(owner, "", StringId::NotCommaSeparated, StyleInformation);
            return CsvSampleResult::NotCommaSeparated;
        }
        palette.fieldCount = std::min(commas + 1, MaxPaletteFields);
        SplitFields(line, ',', fields);
        for (int k = 0; k < palette.fieldCount; ++k)
            palette.sampleValues[n][k] = k < static_cast<int>(fields.size()) ? std::string(fields[k]) : std::string();
    }
    file.Close();
    return CsvSampleResult::Read;
}

}  // namespace quillo
