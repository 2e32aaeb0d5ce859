#include "settings/SettingsEntry.h"

#include "gui/MessageBox.h"
#include "settings/QuilloDlg.h"

namespace quillo {

int RunSettingsWindow() {
    CQuilloDlg dlg(AppMessenger());
    return dlg.exec();
}

}  // namespace quillo
