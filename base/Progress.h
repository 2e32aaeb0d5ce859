#pragma once
// What a long operation reports while it works, and how it learns that the user wants it to
// stop. The batch progress dialog implements it; tests give a recording implementation.
#include <string>

class QObject;

namespace quillo {

class Progress {
public:
    virtual ~Progress() = default;

    // Owner window of messages raised during the operation (may be null).
    virtual QObject* Owner() = 0;

    virtual void SetRange(int low, int high) = 0;
    virtual void SetPosition(int pos) = 0;
    // The status line of the progress dialog. UTF-8.
    virtual void SetStatus(const std::string& text) = 0;

    // Lets the dialog handle waiting events (paint, the stop button). Called once per record
    // while the list is filled.
    virtual void PumpMessages() = 0;
    virtual bool StopRequested() = 0;
    virtual void ClearStopRequest() = 0;
    virtual void EnableStopButton(bool enable) = 0;
};

}  // namespace quillo
