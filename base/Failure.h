#pragma once
// What goes wrong, in two kinds only.
//
// A `Failure` is something the user is told: the string-table text that names its cause, and
// what it concerns (a file or folder, the system's errno, an office program's exit). Nothing
// of it is developer prose: `Tell` shows the detail and the reason above the text.
//
// An `InternalFault` is a broken contract inside the program, a bug: its English text goes to
// stderr with its detail, and the user is told one general message that the list was not made
// and nothing was overwritten (`TellInternalFault`).
#include <stdexcept>
#include <string>

#include "base/StringTable.h"

class QObject;

namespace quillo {

class Messenger;

struct Failure : std::runtime_error {
    // `detail`: UTF-8, shown on its own line above the text (empty: none); `error`: the errno
    // of the system call that failed, 0 when none.
    explicit Failure(StringId id, std::string detail = {}, int error = 0);
    StringId id;
    std::string detail;
    int error;
};

// The user stopped the output while it waited (the stop button of the progress window); the
// waiting step has ended its programs and removed its temporary files.
struct OutputStopped : Failure {
    OutputStopped();
};

struct InternalFault : std::logic_error {
    using std::logic_error::logic_error;
};

// Shows the failure: its detail and, when an errno is known, the system's reason in the words of
// the string table, each on its own line above the table's text. Returns the box's answer.
int Tell(Messenger& messenger, QObject* owner, const Failure& failure, int style);

// The text Tell shows, for the command line's stderr.
std::string FailureText(const Failure& failure);

// Inside a catch block: tells the user what was caught. A Failure is told as Tell tells it, a
// lack of memory as OutOfMemory, anything else as an internal fault (English to stderr, the
// general message to the user). Returns the English line of an internal fault, or the failure's
// text, for the caller's records.
std::string TellCaughtFailure(Messenger& messenger, QObject* owner);

// Writes the fault (or any unexpected exception) in English to stderr and tells the user the
// general message.
void TellInternalFault(Messenger& messenger, QObject* owner, const std::exception& fault);

// The English line written to stderr for an unexpected exception: "quillo: internal error: ...".
std::string InternalFaultLine(const std::exception& fault);

// In a test build (QUILLO_CONTRACT_PROBE), a run with QUILLO_BREAK_CONTRACT=1 in its environment
// breaks a contract here on purpose, so that the way a fault is told can be tried from outside.
// In every other build it does nothing.
void ProbeBrokenContract(const char* where);

}  // namespace quillo
