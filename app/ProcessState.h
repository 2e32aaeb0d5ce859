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

// The one instance of the process.
ProcessState& Process();

}  // namespace quillo
