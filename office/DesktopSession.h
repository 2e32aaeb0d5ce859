#pragma once
// What lists use on this desktop: a list is printed, made a PDF and shown through LibreOffice and
// CUPS. (The capture of a sample needs no session: it reads the workbook model, .xls and .ods
// samples converted by LibreOffice.)
#include <memory>

#include "workbook/WorkbookDelivery.h"

namespace quillo {

std::shared_ptr<WorkbookDelivery> DesktopDelivery();

}  // namespace quillo
