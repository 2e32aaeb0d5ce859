#pragma once
// The windows need a desktop. Without one (no display, or one that cannot be reached) the toolkit
// would end the process with an English complaint and a core dump; instead the user reads in
// Japanese that the program needs a desktop and that `quillo --run` works without one, and the
// process ends with status 1.
namespace quillo {

// While the object lives (around the making of the widgets' application) the toolkit's messages
// are held back; a fatal one is replaced by the message above. Those held back are passed on
// when the application was made after all.
class DesktopGuard {
public:
    DesktopGuard();
    ~DesktopGuard();
    DesktopGuard(const DesktopGuard&) = delete;
    DesktopGuard& operator=(const DesktopGuard&) = delete;
};

// The text said when there is no desktop (UTF-8, one message of several lines).
const char* NoDesktopText();

}  // namespace quillo
