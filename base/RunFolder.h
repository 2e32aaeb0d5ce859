#pragma once
// The program's private temporary folder: every temporary file of a run, those of the office suite
// it starts too, lives in "<temporary folder>/quillo-run-XXXXXX" (mode 0700), which is removed on
// every way out. A normal end removes it (RunFolderScope); SIGINT, SIGTERM and SIGHUP remove it
// through base/ExitCleanup.h; a process killed outright cannot, so each start removes the folders
// whose owner has died. The owner holds a lock on the folder's ".owner" file for its whole life,
// and a lock that can be taken is the sign of a dead owner, whatever its process id became.
#include <string>

namespace quillo {

// The temporary folder of the system: TMPDIR when it names a folder, else /tmp.
std::string SystemTempFolder();

// The private folder while one is open, else the system's temporary folder (in-process tests,
// tools). Every temporary file and folder of the program is made in it.
std::string TempFolder();

// Removes the private folders in `parent` left by processes of this user that have ended.
// Returns how many were removed.
int RemoveAbandonedRunFolders(const std::string& parent);

// Opens the private folder for the life of the object: first the abandoned ones go, then a new
// one is made (in the system's temporary folder, or in /tmp when that cannot hold it), and the
// signal handlers are installed. Without any folder TempFolder() stays the system's.
class RunFolderScope {
public:
    RunFolderScope();
    ~RunFolderScope();
    RunFolderScope(const RunFolderScope&) = delete;
    RunFolderScope& operator=(const RunFolderScope&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int ownerFd_ = -1;
};

// Files and folders the process makes while the object lives are its user's alone (umask 077):
// the temporary copies of a list and the office suite's profile, whoever writes them.
class PrivateFilesScope {
public:
    PrivateFilesScope();
    ~PrivateFilesScope();
    PrivateFilesScope(const PrivateFilesScope&) = delete;
    PrivateFilesScope& operator=(const PrivateFilesScope&) = delete;

private:
    unsigned saved_;
};

}  // namespace quillo
