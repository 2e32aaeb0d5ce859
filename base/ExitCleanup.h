#pragma once
// What a run must not leave behind when it is ended by SIGINT, SIGTERM or SIGHUP (Ctrl+C, kill, a
// closed terminal): the office programs it started, the half-written file beside a target and the
// private temporary folder. The handler ends the children's process groups, removes those files
// and the folder, and then lets the signal end the process as it would have. Everything it touches
// is registered beforehand in fixed slots, so that the handler itself only makes system calls.
#include <signal.h>
#include <sys/types.h>

#include <string>

namespace quillo::exit_cleanup {

// Installs the handler for SIGINT, SIGTERM and SIGHUP. Called once, at the start of the program.
void InstallSignalHandlers();

// The private temporary folder removed with everything in it (empty: none).
void SetPrivateFolder(const std::string& path);

// A file that must not outlive the process: the temporary name beside a target while it is being
// written, the instance lock while it is held. While the object lives, a signal removes the file.
// Paths longer than the slots allow are not watched.
class FileToRemove {
public:
    explicit FileToRemove(const std::string& path);
    ~FileToRemove();
    FileToRemove(const FileToRemove&) = delete;
    FileToRemove& operator=(const FileToRemove&) = delete;

private:
    int slot_ = -1;
};

// A child's process group (led by `leader`) killed by the handler while the object lives.
class ChildGroup {
public:
    explicit ChildGroup(pid_t leader);
    ~ChildGroup();
    ChildGroup(const ChildGroup&) = delete;
    ChildGroup& operator=(const ChildGroup&) = delete;

private:
    int slot_ = -1;
};

// What the handler does, for a process that must end at once (_exit) some other way: the
// children's groups killed, the partial files and the private folder removed.
void CleanUpNow();

// While the object lives, SIGINT, SIGTERM and SIGHUP wait: for a step the handler must not meet
// half done (a lock file being written, the private folder being made).
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t saved_;
};

// Removes `path` with everything below it, links not followed, using only calls a signal handler
// may make. True when nothing of it is left.
bool RemoveTree(const char* path);

}  // namespace quillo::exit_cleanup
