#pragma once
// Reads the first sheet of an .xlsx workbook into a WorkbookModel (texts, styles, merges, column
// widths, row heights, page setup). Used by WorkbookEngine::OpenWorkbook.
#include <string>

#include "excel/WorkbookModel.h"

namespace quillo {

// Throws ExcelCallRejected when the file cannot be read or is not a workbook.
WorkbookModel ReadWorkbookFile(const std::string& path);

}  // namespace quillo
