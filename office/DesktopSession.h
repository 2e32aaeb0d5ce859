#pragma once
// The session lists and captures work in on this desktop: the in-process workbook engine,
// printing and showing through LibreOffice and CUPS, .xls and .ods samples converted by
// LibreOffice.
#include "workbook/ExcelSession.h"

namespace quillo {

std::unique_ptr<ExcelSession> StartDesktopSession();

}  // namespace quillo
