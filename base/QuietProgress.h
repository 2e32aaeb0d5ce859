#pragma once
// Progress for work that has no window to report in and no stop button (a command-line run, the
// build tools): it shows nothing, pumps nothing, and the work goes to its end.
#include "base/Progress.h"

namespace quillo {

class QuietProgress : public Progress {
public:
    QObject* Owner() override { return nullptr; }
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void SetStatus(const std::string&) override {}
    void PumpMessages() override {}
    bool StopRequested() override { return false; }
    void ClearStopRequest() override {}
    void EnableStopButton(bool) override {}
};

}  // namespace quillo
