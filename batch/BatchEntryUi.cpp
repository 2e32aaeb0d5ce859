#include "batch/BatchEntry.h"

#include "gui/MessageBox.h"
#include "batch/ShoriDlg.h"

namespace quillo {

int RunBatchDialog(const std::string& heading) {
    CShoriDlg dlg(AppMessenger(), heading);
    return dlg.exec();
}

}  // namespace quillo
