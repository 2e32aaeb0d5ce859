/*
 * Compares the process-wide count of failed settings writes with the count taken when the watch
 * began, and reports a rise at most once.
 */
#include "base/SettingsWriteWatch.h"

#include "base/Messenger.h"
#include "base/SettingsStore.h"

namespace quillo {

SettingsWriteWatch::SettingsWriteWatch() : failuresBefore_(SettingsStore::WriteFailures()) {}

void SettingsWriteWatch::Tell(Messenger& messenger, QObject* owner) {
    if (told_ || SettingsStore::WriteFailures() == failuresBefore_) return;
    told_ = true;
    messenger.ShowMessage(owner, "", StringId::SettingsNotWritten, StyleStop);
}

}  // namespace quillo
