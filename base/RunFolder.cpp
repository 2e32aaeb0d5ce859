#include "base/RunFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "base/ExitCleanup.h"

namespace quillo {

namespace {

constexpr const char* kPrefix = "quillo-run-";
constexpr const char* kOwnerFile = "/.owner";
// A folder without its owner file is being made by a starting process; older than this, its maker
// died before the lock existed.
constexpr time_t kUnfinishedSeconds = 60;

std::string& OpenFolder() {
    static std::string path;
    return path;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether the folder's owner has ended: its lock can be taken.
bool OwnerEnded(const std::string& folder, const struct stat& folderStat) {
    const std::string owner = folder + kOwnerFile;
    const int fd = ::open(owner.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::time(nullptr) - folderStat.st_mtime > kUnfinishedSeconds;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

}  // namespace

std::string SystemTempFolder() {
    const char* dir = std::getenv("TMPDIR");
    if (dir && *dir && IsFolder(dir)) return dir;
    return "/tmp";
}

std::string TempFolder() {
    const std::string& open = OpenFolder();
    return open.empty() ? SystemTempFolder() : open;
}

int RemoveAbandonedRunFolders(const std::string& parent) {
    DIR* dir = ::opendir(parent.c_str());
    if (!dir) return 0;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.rfind(kPrefix, 0) == 0) names.push_back(name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& name : names) {
        const std::string folder = parent + "/" + name;
        struct stat st;
        // Only this user's folders, never a link planted by someone else.
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
        if (folder == OpenFolder() || !OwnerEnded(folder, st)) continue;
        if (exit_cleanup::RemoveTree(folder.c_str())) ++removed;
    }
    return removed;
}

RunFolderScope::RunFolderScope() {
    // A signal that comes while the folder is being made waits until the handler knows it.
    const exit_cleanup::EndingSignalsHeld held;
    exit_cleanup::InstallSignalHandlers();
    for (const std::string& parent : {SystemTempFolder(), std::string("/tmp")}) {
        RemoveAbandonedRunFolders(parent);
        std::string pattern = parent + "/" + kPrefix + "XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) continue;  // mkdtemp makes it 0700
        const std::string path(buf.data());
        const int fd = ::open((path + kOwnerFile).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (fd >= 0) ::close(fd);
            exit_cleanup::RemoveTree(path.c_str());
            continue;
        }
        path_ = path;
        ownerFd_ = fd;
        break;
    }
    OpenFolder() = path_;
    exit_cleanup::SetPrivateFolder(path_);
}

RunFolderScope::~RunFolderScope() {
    if (path_.empty()) return;
    exit_cleanup::SetPrivateFolder({});
    OpenFolder().clear();
    exit_cleanup::RemoveTree(path_.c_str());
    ::close(ownerFd_);
}

PrivateFilesScope::PrivateFilesScope() : saved_(::umask(077)) {}

PrivateFilesScope::~PrivateFilesScope() { ::umask(static_cast<mode_t>(saved_)); }

}  // namespace quillo
