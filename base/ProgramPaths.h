#pragma once
// The two folders the program works from, made at start-up and handed to whoever needs them.
// Paths are native UTF-8 paths with '/' separators; folders end with '/' when set.
#include <string>
#include <vector>

namespace quillo {

inline constexpr int MaxInputFiles = 20;

struct ProgramPaths {
    std::string programFolder;   // folder of the executable, ends with '/'
    std::string templateFolder;  // from the setting TemplateFolder; empty when none is set
};

// The folder of the executable at `executablePath`, ending with '/'; "./" for a bare name.
inline std::string ProgramFolderOf(const std::string& executablePath) {
    const size_t slash = executablePath.rfind('/');
    return slash == std::string::npos ? std::string("./") : executablePath.substr(0, slash + 1);
}

// The sample files installed beside the executable and copied into a new template folder,
// in this order.
inline const std::vector<std::string>& SampleFileList() {
    static const std::vector<std::string> list = {
        "講習受講希望者一覧表(１段2行).TLT", "講習受講希望者一覧表(１段2行).xls",
        "講習受講希望者一覧表(１段3行).TLT", "講習受講希望者一覧表(１段3行).xls",
        "受講希望者.csv",                  "青森県内市町村コード.csv",
    };
    return list;
}

}  // namespace quillo
