#include "base/WaitingProgress.h"

namespace quillo {

namespace {

// The scopes nest like the calls that make them, each thread its own: a conversion a worker
// thread waits on answers the worker's stop flag, never the window of the user-interface thread.
thread_local Progress* g_waiting = nullptr;

}  // namespace

WaitingProgressScope::WaitingProgressScope(Progress& progress) : outer_(g_waiting) { g_waiting = &progress; }

WaitingProgressScope::~WaitingProgressScope() { g_waiting = outer_; }

Progress* WaitingProgress() { return g_waiting; }

}  // namespace quillo
