#include "office/DesktopSession.h"

#include "office/LibreOfficeDelivery.h"

namespace quillo {

std::shared_ptr<WorkbookDelivery> DesktopDelivery() { return std::make_shared<LibreOfficeDelivery>(); }

}  // namespace quillo
