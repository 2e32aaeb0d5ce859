#pragma once
// The office suite's sockets of this user: LibreOffice puts them in /tmp whatever TMPDIR says, and
// one that a killed suite leaves stays there.
#include <unistd.h>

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

}  // namespace quillo::test
