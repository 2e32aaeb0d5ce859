#pragma once
// The progress window of the work under way, for the waits far below it (the office suite
// converting or opening a list, the print service taking a job) that must keep that window
// painted and its stop button live. The operation that owns the window names it for its length;
// an inner scope hides the outer one until it ends.
namespace quillo {

class Progress;

class WaitingProgressScope {
public:
    explicit WaitingProgressScope(Progress& progress);
    ~WaitingProgressScope();
    WaitingProgressScope(const WaitingProgressScope&) = delete;
    WaitingProgressScope& operator=(const WaitingProgressScope&) = delete;

private:
    Progress* outer_;
};

// The window of the innermost scope, or null when no operation has named one (the wait then
// blocks without pumping and cannot be stopped).
Progress* WaitingProgress();

}  // namespace quillo
