#pragma once
// Saving a workbook model as an .xlsx file.
#include <string>

#include "workbook/WorkbookModel.h"

namespace quillo {

// Writes the model as an .xlsx file: to a temporary name in the target's folder, renamed over
// `path` only when complete. ExcelCallRejected when the file system refuses (no space, no
// permission, a name it cannot hold), ExcelCallFailed when the workbook cannot be produced.
void WriteWorkbookFile(const WorkbookModel& model, const std::string& path);

}  // namespace quillo
