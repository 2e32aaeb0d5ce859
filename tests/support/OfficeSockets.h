#pragma once
// The office suite's sockets of this user: LibreOffice puts them in /tmp whatever TMPDIR says, and
// one that a killed suite leaves stays there.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quillo::test {

inline std::vector<std::string> OfficeSockets() {
    std::vector<std::string> found;
    const std::string prefix = "OSL_PIPE_" + std::to_string(::getuid()) + "_";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/tmp", ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

// Whether a process listens on the socket `path`.
inline bool SocketAnswers(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

// The sockets made since `before` that no process listens on: what a killed suite left behind.
// Other office processes of this user (another program's, a test's running beside) come and go
// meanwhile; theirs answer, and one that was there before is not ours.
inline std::vector<std::string> OfficeSocketsLeftSince(const std::vector<std::string>& before) {
    std::vector<std::string> left;
    for (const std::string& s : OfficeSockets())
        if (!std::binary_search(before.begin(), before.end(), s) && !SocketAnswers(s)) left.push_back(s);
    return left;
}

}  // namespace quillo::test
