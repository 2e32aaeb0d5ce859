#pragma once
// The command-line run: one list from CSV files without any window, for scripts and scheduled
// jobs. It needs no display and no session bus. Messages go to the error stream as
// "quillo: <text>", one line each; the path of the saved list goes to the output stream.
//
// Every question a run can ask is answered by rule, and the answer is said: field counts that
// differ go on, the record limit reads up to it, and a list file of the same name is replaced
// (only by a complete new one, so a failed save keeps the old file). Unassigned cells are a
// question of the template editor and never come up here.
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"
#include "base/Messenger.h"

namespace quillo {

// Exit statuses of the command line.
enum ExitStatus : int {
    ExitListMade = 0,
    ExitInputRefused = 1,   // an option, the template, a file or the data could not be used
    ExitOutputFailed = 2,   // the list was built but could not be printed or saved
    ExitLocked = 3,         // another run (or the settings window) holds the instance lock
};

// A Messenger for the error stream: the prefix and the text on one line after "quillo: " (the
// text's line breaks joined by a blank), a question followed by CliAnsweredYes and answered yes.
class StreamMessenger : public Messenger {
public:
    explicit StreamMessenger(std::ostream& err) : err_(err) {}
    int ShowMessage(QObject* owner, const std::string& prefix, StringId id, int style) override;
    int ShowText(QObject* owner, const std::string& text, const std::string& caption, int style) override;

private:
    std::ostream& err_;
};

// One text as one line of the error stream: "quillo: " + text, its line breaks joined.
std::string ErrorLine(const std::string& text);

// Runs the command line (help, version, a refusal or a run) and returns the exit status.
// The caller has made the non-widget application object; executablePath is the program's own.
int RunCommandLine(const CommandLine& cmd, const std::string& executablePath, std::ostream& out,
                   std::ostream& err);

}  // namespace quillo
