#pragma once
// Saving a workbook model as an .xlsx file.
#include <string>

#include "base/StringTable.h"
#include "workbook/WorkbookModel.h"

namespace quillo {

// Writes the model as an .xlsx file: to a temporary name in the target's folder, renamed over
// `path` only when complete. A Failure when the file system refuses (SaveRefusal of its errno,
// or SaveNoSpace for a name it cannot hold), Failure(SaveError) when the workbook cannot be
// produced (libzip or the compressor cannot start, no memory).
void WriteWorkbookFile(const WorkbookModel& model, const std::string& path);

// The message of a save the system refused with `error` (errno): no permission or a read-only
// file system, or else (taken for a full disk or quota) no room.
StringId SaveRefusal(int error);

}  // namespace quillo
