#pragma once
// What lists and captures use on this desktop: a list is printed, made a PDF and shown through
// LibreOffice and CUPS; a capture reads its sample in the in-process workbook engine, .xls and
// .ods samples converted by LibreOffice.
#include <memory>

#include "workbook/ExcelSession.h"
#include "workbook/WorkbookDelivery.h"

namespace quillo {

std::shared_ptr<WorkbookDelivery> DesktopDelivery();

std::unique_ptr<ExcelSession> StartDesktopSession();

}  // namespace quillo
