#pragma once
// Shared pieces of the fuzz targets: a private folder for the files an input becomes, and the
// parts of an input split at a separator line.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::fuzz {

// A folder of this process's own under the temporary folder, made once.
inline const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/quillo-fuzz-XXXXXX";
        return std::string(::mkdtemp(pattern.data()) ? pattern : "/tmp");
    }();
    return folder;
}

// Writes bytes to Folder()/name and returns the path.
inline std::string WriteFile(const std::string& name, std::string_view bytes) {
    const std::string path = Folder() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// The input cut at every line "----" into at most `count` parts (the last takes the rest).
inline std::vector<std::string_view> Parts(std::string_view data, size_t count) {
    std::vector<std::string_view> parts;
    constexpr std::string_view sep = "\n----\n";
    while (parts.size() + 1 < count) {
        const size_t at = data.find(sep);
        if (at == std::string_view::npos) break;
        parts.push_back(data.substr(0, at));
        data.remove_prefix(at + sep.size());
    }
    parts.push_back(data);
    parts.resize(count);
    return parts;
}

}  // namespace quillo::fuzz
