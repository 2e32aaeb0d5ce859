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

// The same under a window that owns the work's messages (a preview built under the heading
// dialog, page 1 read in the editor): the boxes are its own, but nothing there paints or pumps.
class OwnedQuietProgress : public QuietProgress {
public:
    explicit OwnedQuietProgress(QObject* owner) : owner_(owner) {}
    QObject* Owner() override { return owner_; }

private:
    QObject* owner_;
};

}  // namespace quillo
