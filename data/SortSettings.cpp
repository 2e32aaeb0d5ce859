// The sort step with its keys and direction taken from the settings, kept apart from the sort so
// that the sort itself needs no settings store.
#include "base/SettingsStore.h"
#include "data/Sorting.h"
#include "template/TemplateModel.h"

namespace quillo {

bool SortStepFromSettings(RecordTable& table, const TemplateModel& model, Progress& progress,
                          Messenger& messenger) {
    const int key1 = SettingsStore::ReadInt("Setting", "Key1Cmb", 0);
    const int key2 = SettingsStore::ReadInt("Setting", "Key2Cmb", 0);
    const int sortJun = SettingsStore::ReadInt("Setting", "SortJun", 0);
    return SortStep(table, model.FieldHeadings(), key1, key2, sortJun, progress, messenger);
}

}  // namespace quillo
