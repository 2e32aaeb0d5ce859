#pragma once
// The session lists work in on this desktop: the in-process workbook engine, printing and
// showing through LibreOffice and CUPS, .xls and .ods workbooks opened through LibreOffice. (The
// capture of a sample needs no session: it reads the workbook model.)
#include "excel/ExcelSession.h"

namespace quillo {

std::unique_ptr<ExcelSession> StartDesktopSession();

}  // namespace quillo
