#include "settings/SettingsEntry.h"

#include "gui/MessageBox.h"
#include "settings/SettingsWindowDlg.h"

namespace quillo {

int RunSettingsWindow() {
    SettingsWindow dlg(AppMessenger());
    return dlg.exec();
}

}  // namespace quillo
