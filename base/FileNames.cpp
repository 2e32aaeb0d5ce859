/*
 * Keeps paths as raw bytes for the file system and decodes them only for display. It also tells
 * what a path names, makes relative paths absolute, reads a bounded start of a regular file and
 * finds the running executable.
 */
#include "base/FileNames.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "base/Cp932.h"

namespace quillo {

std::string DisplayName(std::string_view bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Valid UTF-8 is returned as the original bytes, not re-encoded from the decoded QString.
    if (!utf8.hasError()) return std::string(bytes);
    if (auto decoded = cp932::ToUtf8(bytes)) return *decoded;
    // When neither encoding fits, the UTF-8 decoding is used, in which the decoder has put U+FFFD
    // for each invalid sequence.
    return text.toStdString();
}

std::string DisplayFileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    // For example, "in/a.csv" shows "a.csv", a path without '/' is shown whole, and a path ending
    // in '/' yields an empty name.
    return DisplayName(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

FileKind KindOf(const std::string& path) {
    struct stat st;
    // An empty path is Missing without a stat call. Because stat follows links, a link that leads
    // nowhere is also Missing.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return FileKind::Missing;
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    return FileKind::Other;
}

bool NameTaken(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    std::vector<char> buf(PATH_MAX);
    // ERANGE means the buffer was too small, so it doubles and the call is retried. Any other
    // failure returns the path still relative.
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return path;
        buf.resize(buf.size() * 2);
    }
    std::string folder(buf.data());
    if (folder.empty() || folder.back() != '/') folder += '/';
    // Leading "./" pairs are dropped, so "./a.csv" in /home/u becomes "/home/u/a.csv".
    std::string_view rest(path);
    while (rest.substr(0, 2) == "./") rest.remove_prefix(2);
    return folder + std::string(rest);
}

bool ReadRegularFile(const std::string& path, size_t limit, std::string& out) {
    out.clear();
    // O_NONBLOCK keeps open from waiting on a FIFO, which the fstat check then rejects.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // At most the size fstat reported, capped at limit. A file that shrinks meanwhile ends the
    // loop at end of file with ok still true.
    if (ok) out.resize(std::min<size_t>(limit, static_cast<size_t>(st.st_size)));
    size_t got = 0;
    while (ok && got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Trims out to the bytes actually read, even after a failed read.
    out.resize(got);
    return ok;
}

std::string ExecutablePath() {
    std::vector<char> buf(PATH_MAX);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    // A result that fills the buffer may be cut short, so only a shorter one is trusted. Otherwise
    // Qt's application path is used.
    if (n > 0 && static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    return QCoreApplication::applicationFilePath().toStdString();
}

}  // namespace quillo
