#include "office/DesktopSession.h"

#include "office/LibreOfficeDelivery.h"
#include "office/SampleConversion.h"
#include "workbook/WorkbookEngine.h"

namespace quillo {

std::shared_ptr<WorkbookDelivery> DesktopDelivery() { return std::make_shared<LibreOfficeDelivery>(); }

std::unique_ptr<ExcelSession> StartDesktopSession() {
    return StartWorkbookEngine(DesktopDelivery(), std::make_shared<LibreOfficeConverter>());
}

}  // namespace quillo
