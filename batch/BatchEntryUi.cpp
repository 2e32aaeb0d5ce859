/*
 * Builds the progress window for the input and blocks in its modal exec() until it closes.
 */
#include "batch/BatchEntry.h"

#include "gui/MessageBox.h"
#include "batch/ProgressWindowDlg.h"

namespace quillo {

int RunBatchDialog(RunInput input, const std::string& programFolder) {
    ProgressWindow dlg(AppMessenger(), std::move(input), programFolder);
    return dlg.exec();
}

}  // namespace quillo
