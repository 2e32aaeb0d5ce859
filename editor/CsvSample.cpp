/*
 * Handles a CSV dropped on the editor. ChooseDroppedFile picks the single non-folder item.
 * ReadCsvSample reads up to SampleLineCount lines through ReadTextLines and reports open and
 * UTF-16 failures before it touches the palette. Only then does it clear the palette and fill the
 * field count and sample values line by line.
 */
#include "editor/CsvSample.h"

#include <algorithm>
#include <string_view>

#include "base/FileNames.h"
#include "base/Messenger.h"
#include "data/CsvReader.h"
#include "data/TextFile.h"
#include "editor/FieldPalette.h"

namespace quillo {

DroppedFile ChooseDroppedFile(const std::vector<DroppedItem>& items) {
    DroppedFile chosen;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].isDirectory) continue;
        // Any non-folder item past index 0 fails, even when every item before it was a folder: a
        // folder first and a file second gives MoreThanOne.
        if (i > 0) return {DroppedFile::Kind::MoreThanOne, {}};
        chosen = {DroppedFile::Kind::OneFile, items[i].path};
    }
    return chosen;
}

CsvSampleResult ReadCsvSample(const std::string& path, FieldPalette& palette, Messenger& messenger, QObject* owner) {
    // Characters CP932 cannot hold show as 〓 in the palette, where the user sees them.
    const TextLines file = ReadTextLines(path, nullptr, SampleLineCount);
    if (file.status == TextLines::Status::OpenFailed) {
        messenger.ShowMessage(owner, path + "\n", StringId::OpenFailed, StyleStop);
        return CsvSampleResult::OpenFailed;
    }
    if (file.status == TextLines::Status::Utf16) {
        messenger.ShowMessage(owner, DisplayName(path), StringId::Utf16NotRead, StyleStop);
        return CsvSampleResult::Utf16;
    }
    // The palette shows this file only: nothing of an earlier file is left in lines or fields
    // that this one does not have.
    palette.fieldCount = 0;
    for (auto& line : palette.sampleValues) std::fill(line.begin(), line.end(), std::string());

    std::vector<std::string_view> fields;
    for (size_t n = 0; n < file.lines.size(); ++n) {
        const std::string& line = file.lines[n];
        const int commas = CountSeparators(line);
        // A line without a comma stops the read with the field count at 0, while the sample values
        // already filled from earlier lines stay in the palette.
        if (commas == 0) {
            palette.fieldCount = 0;
            messenger.ShowMessage(owner, "", StringId::NotCommaSeparated, StyleInformation);
            return CsvSampleResult::NotCommaSeparated;
        }
        palette.fieldCount = std::min(commas + 1, MaxPaletteFields);
        SplitFields(line, ',', fields);
        // Fields that this line lacks below fieldCount are filled as empty, so each read row has
        // fieldCount entries.
        for (int k = 0; k < palette.fieldCount; ++k)
            palette.sampleValues[n][k] = k < static_cast<int>(fields.size()) ? std::string(fields[k]) : std::string();
    }
    return CsvSampleResult::Read;
}

}  // namespace quillo
