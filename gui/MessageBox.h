#pragma once
// The message-box Messenger of the program.
//
// Test hook: when the environment variable QUILLO_MESSAGE_LOG names a file, no box is shown.
// Each message is appended to that file as one UTF-8 line "id|style|text" (line breaks of the
// text written as the two characters "\n", a backslash as "\\"), and the message is answered at
// once: OK for styles 16 and 64; for questions (36) the next answer of QUILLO_MESSAGE_ANSWERS (a
// comma-separated list such as "7,6", 6 = yes, 7 = no, consumed in order by the whole process),
// Yes once the list is used up. End-to-end tests run the executable this way so that it never
// waits for a click.
#include "base/Messenger.h"

namespace quillo {

class MessageBoxMessenger : public Messenger {
public:
    int ShowMessage(QObject* owner, const std::string& prefix, StringId id, int style) override;
};

// One instance for the whole program, for dialogs that have no Messenger handed to them.
Messenger& AppMessenger();

}  // namespace quillo
