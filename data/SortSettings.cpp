// The sort step with its keys and direction taken from the settings, kept apart from the sort so
// that the sort itself needs no settings store.
#include "base/Settings.h"
#include "data/Sorting.h"
#include "template/TemplateModel.h"

namespace quillo {

bool SortStepFromSettings(RecordTable& table, const TemplateModel& model, Progress& progress,
                          Messenger& messenger) {
    const int key1 = settings::FirstSortKey.Read();
    const int key2 = settings::SecondSortKey.Read();
    const int sortJun = settings::SortDescending.Read();
    return SortStep(table, model.FieldHeadings(), key1, key2, sortJun, progress, messenger);
}

}  // namespace quillo
