#pragma once
// The command-line run: one list from CSV files without any window, for scripts and scheduled
// jobs. It needs no display and no session bus. Messages go to the error stream, each line of
// them as "quillo: <line>"; the path of the saved list goes to the output stream.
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

// A Messenger for the error stream: the prefix and the text as ErrorLines writes them, a question
// followed by CliAnsweredYes on its last line and answered yes.
class StreamMessenger : public Messenger {
public:
    explicit StreamMessenger(std::ostream& err) : err_(err) {}
    int ShowMessage(QObject* owner, const std::string& prefix, StringId id, int style) override;

private:
    std::ostream& err_;
};

// A text as lines of the error stream: "quillo: " + each line that is not empty, each ending with
// a line break. The lines stay apart, since some texts point at the line above them.
std::string ErrorLines(const std::string& text, const std::string& lastLineEnd = {});

// Runs the command line (help, version, a refusal or a run) and returns the exit status.
// The caller has made the non-widget application object.
int RunCommandLine(const CommandLine& cmd, std::ostream& out, std::ostream& err);

}  // namespace quillo
