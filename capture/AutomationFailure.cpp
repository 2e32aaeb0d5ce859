/*
 * Picks one of two literal texts by the kind of failure and shows it, with the stop icon, under
 * the caller's caption.
 */
#include "capture/AutomationFailure.h"

#include "base/Messenger.h"

namespace quillo {

void ReportAutomationFailure(Messenger& messenger, QObject* owner, const std::string& caption,
                             AutomationFailure failure) {
    const char* text = failure == AutomationFailure::CallRejected ? "COleDispatchException" : "COleException";
    messenger.ShowText(owner, text, caption, StyleStop);
}

}  // namespace quillo
