#pragma once
// A private folder made for one test and removed with everything in it at the end.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace quillo::test {

class TempFolder {
public:
    std::filesystem::path path;

    TempFolder() {
        const std::string pattern = (std::filesystem::temp_directory_path() / "quillo-test-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data())) path = name.data();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder with a trailing slash, ready to take a file name.
    std::string Folder() const { return path.string() + "/"; }

    // Writes bytes exactly as given and returns the file's path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string file = Folder() + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    // Writes bytes exactly as given at any path.
    static void WriteAt(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

}  // namespace quillo::test
