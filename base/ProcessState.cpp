/*
 * Holds the single process-wide state, created on first use by Process().
 */
#include "base/ProcessState.h"

namespace quillo {

ProcessState& Process() {
    static ProcessState state;
    return state;
}

}  // namespace quillo
