// Placeholder until the progress dialog lands: says so instead of pretending to run.
#include <QMessageBox>

#include "batch/BatchEntry.h"

namespace quillo {

int RunBatchDialog(const std::string&) {
    QMessageBox::information(nullptr, "Quillo", "The batch run is not available in this build yet.");
    return 0;
}

}  // namespace quillo
