#include "data/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillo {

namespace {
constexpr size_t BlockSize = 256 << 10;
}

LineFile::~LineFile() { Close(); }

bool LineFile::Open(const std::string& path) {
    Close();
    // Opened without waiting, so that a FIFO without a writer cannot block the run; only a
    // regular file is read (a FIFO or device could block or never end).
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    openError_ = fd < 0 ? errno : 0;
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        openError_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return false;
    }
    fd_ = fd;
    eof_ = false;
    size_ = pos_ = 0;
    return true;
}

void LineFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    eof_ = true;
    size_ = pos_ = 0;
}

// Appends one block to the buffer, dropping what has been handed out already and growing it when
// one line fills it. False when nothing more can come.
bool LineFile::Fill() {
    if (eof_) return false;
    if (pos_ > 0) {
        std::memmove(buf_.get(), buf_.get() + pos_, size_ - pos_);
        size_ -= pos_;
        pos_ = 0;
    }
    if (capacity_ - size_ < BlockSize) {
        const size_t cap = std::max(capacity_ * 2, size_ + BlockSize);
        std::unique_ptr<char[]> bigger(new char[cap]);
        if (size_) std::memcpy(bigger.get(), buf_.get(), size_);
        buf_ = std::move(bigger);
        capacity_ = cap;
    }
    ssize_t n;
    do {
        n = ::read(fd_, buf_.get() + size_, capacity_ - size_);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        eof_ = true;
        return false;
    }
    const size_t old = size_;
    size_ += static_cast<size_t>(n);
    // Ctrl-Z ends the file; it is never part of a double-byte character.
    if (const void* z = std::memchr(buf_.get() + old, 0x1A, static_cast<size_t>(n))) {
        size_ = static_cast<const char*>(z) - buf_.get();
        eof_ = true;
    }
    return true;
}

bool LineFile::NextLine(std::string_view& line) {
    size_t scanned = pos_;
    for (;;) {
        const char* base = buf_.get();
        if (const void* lf = size_ > scanned ? std::memchr(base + scanned, '\n', size_ - scanned) : nullptr) {
            const size_t end = static_cast<const char*>(lf) - base;
            size_t len = end - pos_;
            if (len > 0 && base[end - 1] == '\r') --len;
            line = std::string_view(base + pos_, len);
            pos_ = end + 1;
            return true;
        }
        const size_t pending = size_ - pos_;  // bytes of the unfinished line
        if (!Fill()) {
            if (pos_ < size_) {
                // The last line has no line end: it is a line like any other.
                line = std::string_view(buf_.get() + pos_, size_ - pos_);
                pos_ = size_;
                return true;
            }
            return false;
        }
        scanned = pos_ + pending;
    }
}

}  // namespace quillo
