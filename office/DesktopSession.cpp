#include "office/DesktopSession.h"

#include "office/LibreOfficeDelivery.h"
#include "office/SampleConversion.h"
#include "workbook/WorkbookEngine.h"

namespace quillo {

std::unique_ptr<ExcelSession> StartDesktopSession() {
    return StartWorkbookEngine(std::make_shared<LibreOfficeDelivery>(), std::make_shared<LibreOfficeConverter>());
}

}  // namespace quillo
