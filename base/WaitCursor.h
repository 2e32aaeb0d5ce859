#pragma once
// The wait cursor for as long as the object lives, however the work ends (an exception
// included). By default it is the whole application's, where there is a screen to show it on;
// a window whose own dialogs must stay usable meanwhile shows it on itself through `show`.
#include <functional>

namespace quillo {

class WaitCursor {
public:
    WaitCursor();
    // show(true) at the start, show(false) at the end; an empty function shows nothing.
    explicit WaitCursor(std::function<void(bool on)> show);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    std::function<void(bool)> show_;
};

}  // namespace quillo
