#pragma once
// A new file takes shape under a temporary name beside its target and takes the target's place
// only when it is complete, so that a failed or interrupted write never destroys the file that
// was there. The temporary file is removed again unless the replacement was committed.
#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

#include "base/ExitCleanup.h"

namespace quillo {

class FileReplacement {
public:
    // Bytes the temporary name adds to the target's name ("." in front, ".XXXXXX" behind): a
    // target's name must leave that much room below the file system's longest name.
    static constexpr size_t TemporaryNameExtra = 8;

    // Creates the temporary file ("." + name + ".XXXXXX" in the target's folder), readable by its
    // owner only until it is complete; the target then gets the permissions the old target had,
    // or those a new file gets. Check Created().
    explicit FileReplacement(const std::string& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool Created() const { return fd_ >= 0 || committed_; }
    // The temporary file, for writers that open it by name themselves.
    const std::string& TemporaryPath() const { return temporary_; }

    // Writes every byte or fails (a full disk shows as a short write).
    bool WriteAll(const char* data, size_t size);
    // Puts the bytes on disk, then renames the temporary file over the target.
    bool Commit();

    // errno of the last failure (0 when none).
    int Error() const { return error_; }

private:
    bool Fail();

    std::string target_;
    std::string temporary_;
    // The permissions the target gets when the replacement is committed.
    mode_t mode_ = 0600;
    // A signal that ends the process removes the temporary file with it.
    std::unique_ptr<exit_cleanup::FileToRemove> partial_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

}  // namespace quillo
