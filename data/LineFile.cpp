#include "data/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillo {

namespace {
constexpr size_t BlockSize = 1 << 20;
}

LineFile::~LineFile() { Close(); }

bool LineFile::Open(const std::string& path) {
    Close();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    eof_ = false;
    buf_.clear();
    pos_ = 0;
    return true;
}

void LineFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    eof_ = true;
    buf_.clear();
    pos_ = 0;
}

// Appends one block to the buffer, dropping what has been handed out already. False when
// nothing more can come.
bool LineFile::Fill() {
    if (eof_) return false;
    if (pos_ > 0) {
        buf_.erase(0, pos_);
        pos_ = 0;
    }
    const size_t old = buf_.size();
    buf_.resize(old + BlockSize);
    ssize_t n;
    do {
        n = ::read(fd_, buf_.data() + old, BlockSize);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        buf_.resize(old);
        eof_ = true;
        return false;
    }
    buf_.resize(old + static_cast<size_t>(n));
    // Ctrl-Z ends the file; it is never part of a double-byte character.
    if (const void* z = std::memchr(buf_.data() + old, 0x1A, static_cast<size_t>(n))) {
        buf_.resize(static_cast<const char*>(z) - buf_.data());
        eof_ = true;
    }
    return true;
}

bool LineFile::NextLine(std::string_view& line) {
    size_t scanned = pos_;
    for (;;) {
        const char* base = buf_.data();
        if (const void* lf = std::memchr(base + scanned, '\n', buf_.size() - scanned)) {
            size_t end = static_cast<const char*>(lf) - base;
            size_t len = end - pos_;
            if (len > 0 && base[end - 1] == '\r') --len;
            line = std::string_view(base + pos_, len);
            pos_ = end + 1;
            return true;
        }
        const size_t rel = buf_.size() - pos_;  // bytes of the unfinished line
        if (!Fill()) {
            if (pos_ < buf_.size()) {
                // The last line has no line end: it is a line like any other.
                line = std::string_view(buf_.data() + pos_, buf_.size() - pos_);
                pos_ = buf_.size();
                return true;
            }
            return false;
        }
        scanned = pos_ + rel;
    }
}

}  // namespace quillo
