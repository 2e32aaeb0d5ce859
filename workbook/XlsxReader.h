#pragma once
// Reads the first sheet of a workbook into a WorkbookModel (displayed texts, styles with colours
// resolved to the 56-colour palette, merges, column widths, row heights, page setup). .xlsx is
// read in-process; .xls and .ods are converted to .xlsx by the office suite first. Used by
// the capture of a sample.
//
// Hostile files are expected: every archive entry and the archive as a whole are read under size
// limits, nothing from the archive is ever written to disk, and no XML entity is expanded.
#include <string>

#include "workbook/WorkbookModel.h"

namespace quillo {

class SampleConverter;

// Throws Failure: SampleNotReadable (the file, even when it was converted first) when the file
// cannot be read or is not a workbook, SampleConverterMissing for an .xls or .ods without a
// converter, SampleNoConversionFolder, and what the converter throws. `converter` turns .xls and
// .ods into .xlsx.
WorkbookModel ReadWorkbookFile(const std::string& path, SampleConverter* converter);

// The .xlsx reader itself (any extension); SampleNotReadable when the file is no workbook.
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
