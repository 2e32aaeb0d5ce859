#include "base/FileReplacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace quillo {

FileReplacement::FileReplacement(const std::string& target) : target_(target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty()) {
        error_ = EISDIR;
        return;
    }
    std::vector<char> path;
    const std::string pattern = folder + "." + name + ".XXXXXX";
    static_assert(sizeof(".") - 1 + sizeof(".XXXXXX") - 1 == TemporaryNameExtra);
    path.assign(pattern.begin(), pattern.end());
    path.push_back('\0');
    {
        // An ending signal between making the file and naming it for removal would leave the
        // half-written file behind: the signals wait until it is named.
        const exit_cleanup::EndingSignalsHeld held;
        fd_ = ::mkstemp(path.data());
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        temporary_.assign(path.data());
        partial_ = std::make_unique<exit_cleanup::FileToRemove>(temporary_);
    }
    // mkstemp makes a private file, and it stays private while it is written: a half-written
    // list is nobody else's to read. The new file keeps the old one's permissions, or gets those
    // a new file normally has.
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode_ = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode_ = 0666 & ~mask;
    }
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool FileReplacement::Fail() {
    error_ = errno ? errno : EIO;
    return false;
}

bool FileReplacement::WriteAll(const char* data, size_t size) {
    if (fd_ < 0) return false;
    while (size > 0) {
        errno = 0;
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail();
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool FileReplacement::Commit() {
    if (committed_) return true;
    if (temporary_.empty()) return false;
    // A writer that wrote the file by its name: the bytes are reached through a new descriptor.
    if (fd_ < 0) {
        fd_ = ::open(temporary_.c_str(), O_RDONLY);
        if (fd_ < 0) return Fail();
    }
    errno = 0;
    if (::fsync(fd_) != 0) {
        Fail();
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail();
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    committed_ = true;
    partial_.reset();
    // Only the complete file, in its place, gets the permissions others may read it by. A file
    // system without Unix permissions (a memory card) refuses this, as it did at creation. The
    // bytes are on disk already: what closing says no longer matters.
    ::fchmod(fd_, mode_);
    ::close(fd_);
    fd_ = -1;
    return true;
}

}  // namespace quillo
