#pragma once
// Entry of batch mode: runs the progress dialog for the dropped files (already in Process())
// with the default heading, and returns when it has closed.
#include <string>

namespace quillo {

// heading is UTF-8.
int RunBatchDialog(const std::string& heading);

}  // namespace quillo
