#include "batch/BatchEntry.h"

#include "gui/MessageBox.h"
#include "batch/ProgressWindowDlg.h"

namespace quillo {

int RunBatchDialog(const std::string& heading) {
    ProgressWindow dlg(AppMessenger(), heading);
    return dlg.exec();
}

}  // namespace quillo
