#pragma once
// Entry of batch mode: runs the progress dialog for the dropped files with the default heading,
// and returns when it has closed.
#include <string>

#include "batch/ListRequest.h"

namespace quillo {

// programFolder: the executable's folder, where the helper that tells of a saved list lies.
int RunBatchDialog(RunInput input, const std::string& programFolder);

}  // namespace quillo
