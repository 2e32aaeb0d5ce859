#pragma once
// Sample workbooks in other formats than .xlsx (.xls, .ods) are turned into .xlsx by the office
// suite before the reader takes them. The reader is given a converter; without one it reads
// .xlsx only.
#include <string>

namespace quillo {

class SampleConverter {
public:
    virtual ~SampleConverter() = default;
    // Converts the workbook at `path` into an .xlsx file inside `folder` (a private folder of the
    // caller's) and returns that file's path. Throws Failure naming the cause, with the file as
    // its detail: the converter missing or stuck, the file refused, or the user's stop
    // (SampleConversionStopped, without detail).
    virtual std::string ConvertToXlsx(const std::string& path, const std::string& folder) = 0;
};

}  // namespace quillo
