#pragma once
// Reads the first sheet of a workbook into a WorkbookModel (displayed texts, styles with colours
// resolved to the 56-colour palette, merges, column widths, row heights, page setup). .xlsx is
// read in-process; .xls and .ods are converted to .xlsx by the office suite first. Used by
// WorkbookEngine::OpenWorkbook.
//
// Hostile files are expected: every archive entry and the archive as a whole are read under size
// limits, nothing from the archive is ever written to disk, and no XML entity is expanded.
#include <string>

#include "workbook/WorkbookModel.h"

namespace quillo {

class SampleConverter;

// Throws ExcelCallRejected when the file cannot be read or is not a workbook, ExcelCallFailed
// when a needed converter cannot be run. `converter` turns .xls and .ods into .xlsx; without one
// such files cannot be read (ExcelCallFailed).
WorkbookModel ReadWorkbookFile(const std::string& path, SampleConverter* converter);

// The .xlsx reader itself (any extension).
WorkbookModel ReadXlsxFile(const std::string& path);

// Limits of the reader. Cells and rows beyond the kept window still count in the used range.
namespace xlsxlimits {
inline constexpr long long MaxEntryBytes = 32LL << 20;     // one uncompressed part
inline constexpr long long MaxTotalBytes = 128LL << 20;    // all parts read together
inline constexpr long long MaxFileBytes = 64LL << 20;      // the archive file
inline constexpr int KeptRows = 2048;
inline constexpr int KeptColumns = 256;
}  // namespace xlsxlimits

}  // namespace quillo
