#pragma once
// Process-wide values set at start-up or from the settings. Paths are native UTF-8 paths with
// '/' separators; folders end with '/' when set.
#include <string>
#include <vector>

namespace quillo {

inline constexpr int MaxInputFiles = 20;

struct ProcessState {
    std::vector<std::string> inputFileList;  // the dropped files in order, at most 20, none empty
    std::string programFolder;               // folder of the executable, ends with '/'
    std::string templateFolder;              // from the setting TemplateFolder; empty until loaded
    std::string outputFolder;                // folder of the first input file, ends with '/' or empty
    int maxRecordCount = 1000;               // Setting/TblMax, read once at start-up
};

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

// The one instance of the process.
ProcessState& Process();

}  // namespace quillo
