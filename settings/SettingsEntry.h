#pragma once
// Entry of settings mode: runs the settings window and returns when it has closed.
#include <string>

namespace quillo {

// QDialog::Accepted after a save, Rejected otherwise. programFolder: the executable's folder.
int RunSettingsWindow(const std::string& programFolder);

}  // namespace quillo
