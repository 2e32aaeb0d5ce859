#pragma once
// Entry of settings mode: runs the settings window and returns when it has closed.
namespace quillo {

// QDialog::Accepted after a save, Rejected otherwise.
int RunSettingsWindow();

}  // namespace quillo
