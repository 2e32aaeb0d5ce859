#pragma once
// The settings file must be private to a test program: XDG_CONFIG_HOME is set before anything
// touches QSettings (the test entry point calls this first) and the folder is removed at exit.
// The temporary folder likewise: TMPDIR names a folder of the process's own.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace quillo::test {

inline const std::string& PrivateTempFolder() {
    struct Folder {
        std::string dir;
        Folder() {
            std::string buf = (std::filesystem::temp_directory_path() / "quillo-tmp-XXXXXX").string();
            if (const char* d = mkdtemp(buf.data())) dir = d;
            if (dir.empty()) return;
            // Open to every user like the system's own, for the tests that drop their rights.
            ::chmod(dir.c_str(), 01777);
            setenv("TMPDIR", dir.c_str(), 1);
        }
        ~Folder() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    };
    static const Folder folder;
    return folder.dir;
}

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
