/*
 * Builds the preview's page-1 records. Without a CSV, every tier row gets the field cells' names
 * in cell order. With a CSV, it counts and then reads records through the usual reader, into a
 * table of the smaller of the record count and the tier count. The reader talks through a wrapping
 * messenger that answers two page-1 questions itself.
 */
#include "editor/EditorPreview.h"

#include <algorithm>
#include <new>

#include "base/Messenger.h"
#include "base/QuietProgress.h"
#include "base/StringTable.h"
#include "data/CsvReader.h"

namespace quillo {

namespace {

// Only page 1 is read: reaching its records is no limit to tell of, and differing field counts
// beyond them are no question to ask; every other message passes.
class PageOneMessenger : public Messenger {
public:
    explicit PageOneMessenger(Messenger& messenger) : messenger_(messenger) {}
    int ShowMessage(QObject* owner, const std::string& prefix, StringId id, int style) override {
        if (id == StringId::RecordLimitReached) return AnswerOk;
        if (id == StringId::FieldCountsDiffer) return AnswerYes;
        return messenger_.ShowMessage(owner, prefix, id, style);
    }

private:
    Messenger& messenger_;
};

}  // namespace

std::string FieldNameValue(uint16_t fieldNumber) {
    if (fieldNumber == RunningNumberField) return StringText(StringId::SerialNoPlaceholder);
    if (fieldNumber == 0) return {};
    return "F" + std::to_string(fieldNumber);
}

std::unique_ptr<RecordTable> PageOneRecords(const TemplateModel& model, const std::string& csvPath,
                                            const std::string& templateFolder, Messenger& messenger, QObject* owner) {
    // A layout with zero or negative tiers still gets one row.
    const int tiers = std::max<int>(1, model.layout.tiersPerPage);
    if (csvPath.empty()) {
        auto table = std::make_unique<RecordTable>(tiers);
        const int cellCount = std::min<int>(model.layout.cellCount, static_cast<int>(model.cells.size()));
        for (int k = 0; k < tiers; ++k) {
            int slot = 0;
            // Field cells fill slots 0, 1, 2… in cell order, not by field number. Cells beyond
            // SlotsPerRecord are dropped, and every tier row gets the same names.
            for (int i = 0; i < cellCount && slot < SlotsPerRecord; ++i)
                if (model.cells[i].isFieldCell == 1) table->Slot(k, slot++) = FieldNameValue(model.cells[i].fieldNumber);
        }
        return table;
    }
    PageOneMessenger pageOne(messenger);
    const std::vector<std::string> files{csvPath};
    int count = 0;
    InputEncodings encodings;
    if (!CountRecords(files, tiers, pageOne, owner, count, encodings)) return nullptr;
    // The table has min(count, tiers) rows: 2 records on a 5-tier page give 2 rows.
    auto table = std::make_unique<RecordTable>(std::min(count, tiers));
    OwnedQuietProgress quiet(owner);
    ReadState state;
    // A failed read drops the partly filled table and returns null.
    if (!ReadRecords(files, encodings, model, *table, quiet, pageOne, templateFolder, state)) return nullptr;
    return table;
}

}  // namespace quillo
