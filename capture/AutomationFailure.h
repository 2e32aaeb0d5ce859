#pragma once
// A spreadsheet call that failed inside a guarded block is reported to the user with one of two
// literal texts: "COleException" when the call could not be made, "COleDispatchException" when
// the spreadsheet rejected it. Each operation names the caption of its box.
#include <string>

class QObject;

namespace quillo {

class Messenger;

enum class AutomationFailure {
    CallNotMade,   // ExcelCallFailed
    CallRejected,  // ExcelCallRejected
};

// Shows the failure's text in a box with the stop icon.
void ReportAutomationFailure(Messenger& messenger, QObject* owner, const std::string& caption,
                             AutomationFailure failure);

}  // namespace quillo
