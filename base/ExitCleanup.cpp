#include "base/ExitCleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace quillo::exit_cleanup {

namespace {

constexpr int kPathSlots = 8;
constexpr int kGroupSlots = 16;
constexpr size_t kPathBytes = 4096;
// Deep enough for the office suite's profile; a deeper tree is left to the next start's sweep.
constexpr int kDeepestFolder = 24;
// The handler's patience with children that are still dying: 40 pauses of 5 ms.
constexpr int kRemoveTries = 40;
constexpr long kPauseNs = 5'000'000;

enum SlotState : int { Free = 0, Filling = 1, Ready = 2 };

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kEndingSignals) sigaddset(&set, s);
    return set;
}

struct PathSlot {
    std::atomic<int> state{Free};
    char path[kPathBytes];
};

PathSlot g_files[kPathSlots];
PathSlot g_folder;
std::atomic<pid_t> g_groups[kGroupSlots];

int TakeSlot(const std::string& path, PathSlot* slots, int count) {
    if (path.empty() || path.size() >= kPathBytes) return -1;
    for (int i = 0; i < count; ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Filling)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(Ready);
        return i;
    }
    return -1;
}

bool RemoveEntry(int dirFd, const char* name, int depth);

// Empties the open folder `fd`. Entries are read again from the start after each batch, since
// removing them while reading may skip some.
bool EmptyFolder(int fd, int depth) {
    alignas(8) char buf[4096];
    bool clean = true;
    for (int rounds = 0; rounds < 64; ++rounds) {
        if (::lseek(fd, 0, SEEK_SET) < 0) return false;
        bool removedAny = false;
        for (;;) {
            const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
            if (n <= 0) break;
            for (long off = 0; off < n;) {
                const auto* d = reinterpret_cast<const struct dirent64*>(buf + off);
                off += d->d_reclen;
                const char* name = d->d_name;
                if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
                if (RemoveEntry(fd, name, depth + 1))
                    removedAny = true;
                else
                    clean = false;
            }
        }
        if (!removedAny) return clean;
        clean = true;
    }
    return false;
}

bool RemoveEntry(int dirFd, const char* name, int depth) {
    if (::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT) return true;
    if (errno != EISDIR && errno != EPERM) return false;
    if (depth > kDeepestFolder) return false;
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    EmptyFolder(fd, depth);
    ::close(fd);
    return ::unlinkat(dirFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

void Pause() {
    const timespec t{0, kPauseNs};
    ::nanosleep(&t, nullptr);
}

// Waits a moment for a killed child to be gone; a leader that is not this process's child (or was
// reaped already) is not waited for.
void ReapBriefly(pid_t leader) {
    for (int i = 0; i < kRemoveTries; ++i) {
        const pid_t r = ::waitpid(leader, nullptr, WNOHANG);
        if (r != 0) return;
        Pause();
    }
}

void OnSignal(int sig) {
    const int savedErrno = errno;
    CleanUpNow();
    errno = savedErrno;
    // End as the signal would have ended the process without the handler.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

void CleanUpNow() {
    // The children first, so that none of them writes into the folder while it goes.
    for (auto& g : g_groups)
        if (const pid_t leader = g.load(); leader > 0) ::kill(-leader, SIGKILL);
    for (auto& g : g_groups)
        if (const pid_t leader = g.load(); leader > 0) ReapBriefly(leader);
    for (auto& f : g_files)
        if (f.state.load() == Ready) ::unlink(f.path);
    // A child that was inside a system call when it was killed may still finish that call: try
    // again for a moment until the folder is gone.
    if (g_folder.state.load() == Ready)
        for (int i = 0; i < kRemoveTries && !RemoveTree(g_folder.path); ++i) Pause();
}

bool RemoveTree(const char* path) { return RemoveEntry(AT_FDCWD, path, 0); }

void InstallSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = &OnSignal;
    // One cleanup at a time: the other ending signals wait while it runs.
    sa.sa_mask = EndingSignals();
    for (int s : kEndingSignals) ::sigaction(s, &sa, nullptr);
}

EndingSignalsHeld::EndingSignalsHeld() {
    const sigset_t ending = EndingSignals();
    ::sigprocmask(SIG_BLOCK, &ending, &saved_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }

void SetPrivateFolder(const std::string& path) {
    g_folder.state.store(Free);
    if (path.empty() || path.size() >= kPathBytes) return;
    std::memcpy(g_folder.path, path.c_str(), path.size() + 1);
    g_folder.state.store(Ready);
}

FileToRemove::FileToRemove(const std::string& path) : slot_(TakeSlot(path, g_files, kPathSlots)) {}

FileToRemove::~FileToRemove() {
    if (slot_ >= 0) g_files[slot_].state.store(Free);
}

ChildGroup::ChildGroup(pid_t leader) {
    if (leader <= 0) return;
    for (int i = 0; i < kGroupSlots; ++i) {
        pid_t expected = 0;
        if (g_groups[i].compare_exchange_strong(expected, leader)) {
            slot_ = i;
            return;
        }
    }
}

ChildGroup::~ChildGroup() {
    if (slot_ >= 0) g_groups[slot_].store(0);
}

}  // namespace quillo::exit_cleanup
