#include "base/ProcessHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace quillo {

namespace {

constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kHugePage = 2 * kMiB;
// Address space taken at once at the top of the heap: more than the largest list uses. Only the
// pages that are written cost memory.
constexpr size_t kHeapReserve = 384 * kMiB;

}  // namespace

void PrepareHeapForLargeLists() {
#if defined(__SANITIZE_ADDRESS__)
    return;  // the sanitizer's allocator is not the one tuned here
#else
    // One arena for every thread (the compressing threads allocate a few big buffers), big blocks
    // from the heap instead of pages of their own that are faulted in and given back at each
    // growth, and freed memory kept for the next allocation.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(32 * kMiB));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapReserve + kHeapReserve / 2));
    mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve));
    // The next growth of the heap takes the whole reserve; then the reserve asks for huge pages.
    void* block = malloc(4 * kMiB);  // more than the heap has free at start
    if (!block) return;
    const auto start = reinterpret_cast<uintptr_t>(block);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    free(block);
    const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (end > first + kHugePage) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    // Later growths take the usual small steps.
    mallopt(M_TOP_PAD, static_cast<int>(128 * 1024));
#endif
}

}  // namespace quillo
