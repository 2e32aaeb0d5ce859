#pragma once
// Sample workbooks saved as .xls or .ods are read after the office suite has turned them into
// .xlsx (in a private folder that goes with the read).
#include <string>

#include "workbook/SampleConverter.h"
#include "workbook/WorkbookModel.h"

namespace quillo {

class LibreOfficeConverter : public SampleConverter {
public:
    // Failures as SampleConverter says: the office suite missing, stuck or refusing the file, or stopped.
    std::string ConvertToXlsx(const std::string& path, const std::string& folder) override;
};

// Reads a sample workbook of any of the three formats.
WorkbookModel ReadSampleFile(const std::string& path);

}  // namespace quillo
