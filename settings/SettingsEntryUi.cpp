/*
 * Runs the settings window modally with the application's messenger and returns what its exec
 * gives.
 */
#include "settings/SettingsEntry.h"

#include "gui/MessageBox.h"
#include "settings/SettingsWindowDlg.h"

namespace quillo {

int RunSettingsWindow(const std::string& programFolder) {
    SettingsWindow dlg(AppMessenger(), programFolder);
    return dlg.exec();
}

}  // namespace quillo
