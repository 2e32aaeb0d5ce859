#include "base/WaitingProgress.h"

namespace quillo {

namespace {

// Everything runs on the user-interface thread; the scopes nest like the calls that make them.
Progress* g_waiting = nullptr;

}  // namespace

WaitingProgressScope::WaitingProgressScope(Progress& progress) : outer_(g_waiting) { g_waiting = &progress; }

WaitingProgressScope::~WaitingProgressScope() { g_waiting = outer_; }

Progress* WaitingProgress() { return g_waiting; }

}  // namespace quillo
