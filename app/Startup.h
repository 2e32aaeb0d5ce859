#pragma once
// Start-up decisions that need no window: the dropped-file list, the output folder and default
// heading, the program folder, the single-instance lock and the font substitutes.
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "batch/ListRequest.h"

class QLockFile;

namespace quillo {

class Messenger;

// The dropped files, in order: each argument is one file (the launcher hands them one by one).
// At most 20 are taken; when more follow, TooManyFiles is shown once. Double quotes are removed; the
// first argument that is then empty ends the list. Every entry must name an existing file or
// folder: the first that does not is reported with FileNotFound (its path as prefix) and the result is
// false, with `files` left empty. A FIFO, device or socket is reported with NotARegularFile and
// skipped. A relative path is made absolute. Paths are bytes, kept as they came; the messages show
// them decoded.
bool TakeInputFiles(const std::vector<std::string>& args, std::vector<std::string>& files, Messenger& messenger);

// The folder of the first input file up to and including its last '/' (empty without one), and
// the file name before its last '.' as the default heading (empty without a '.').
void SplitOutputFolderAndHeading(const std::string& firstFile, std::string& folder, std::string& heading);

enum class StartMode { Settings, Batch, End };

struct StartPlan {
    StartMode mode = StartMode::End;
    std::string programFolder;  // the executable's folder, ends with '/'
    // Batch mode: the dropped files, their output folder and the default list heading, decoded
    // for the screen (UTF-8).
    RunInput input;
};

// Everything start-up does between the instance lock and the one dialog it runs: the program
// folder (from the executable's path), and in batch mode the files, the output folder and the
// heading. No arguments, or a first argument that is empty, means settings mode; when every file
// named was skipped, the run ends.
StartPlan PrepareStart(const std::vector<std::string>& args, const std::string& executablePath, Messenger& messenger);

// The lock file that keeps a second process from running: <runtime folder>/<appName>.lock, where
// the runtime folder is XDG_RUNTIME_DIR or else /run/user/<uid>; without either,
// <temporary folder>/<appName>-<uid>.lock.
QString InstanceLockPath(const QString& appName);

// Takes the lock at `path` for the life of the returned object; null when another live process
// holds it or it cannot be created. A lock left by a process that has died is taken over.
std::unique_ptr<QLockFile> TakeInstanceLock(const QString& path);

}  // namespace quillo
