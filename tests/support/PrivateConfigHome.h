#pragma once
// The settings file must be private to a test program: XDG_CONFIG_HOME is set before anything
// touches QSettings (call this from a static initialiser) and the folder is removed at exit.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace quillo::test {

inline const std::string& PrivateConfigHome() {
    struct Home {
        std::string dir;
        Home() {
            const std::string pattern = (std::filesystem::temp_directory_path() / "quillo-config-XXXXXX").string();
            std::string buf = pattern;
            if (const char* d = mkdtemp(buf.data())) dir = d;
            if (!dir.empty()) setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        }
        ~Home() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    };
    static const Home home;
    return home.dir;
}

}  // namespace quillo::test
