/*
 * Keeps the record table's slot storage and reorders its rows. Blocks of 4 MB or more come from
 * aligned_alloc on 2 MB boundaries with huge-page advice, and smaller ones from operator new.
 * Freeing repeats the same size test to choose the matching release.
 */
#include "data/RecordTable.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace quillo {

namespace detail {

namespace {
constexpr std::size_t HugePage = std::size_t(2) << 20;
constexpr std::size_t LargeBlock = 2 * HugePage;
}  // namespace

void* AllocateTableBlock(std::size_t bytes) {
    if (bytes < LargeBlock) return ::operator new(bytes);
    // aligned_alloc is given a whole multiple of the alignment: 5 MB of slots rounds up to 6 MB.
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void* p = std::aligned_alloc(HugePage, rounded);
    if (!p) throw std::bad_alloc();
    ::madvise(p, rounded, MADV_HUGEPAGE);  // advice only; ignored where not supported
    return p;
}

void FreeTableBlock(void* p, std::size_t bytes) noexcept {
    if (bytes < LargeBlock)
        ::operator delete(p);
    else
        std::free(p);
}

}  // namespace detail

void RecordTable::Reorder(const std::vector<int>& order) {
    // Rows are gathered into a separate vector first, so an order that names a row already
    // overwritten still reads its old values.
    std::vector<std::string> moved(order.size() * SlotsPerRecord);
    for (size_t i = 0; i < order.size(); ++i)
        for (int k = 0; k < SlotsPerRecord; ++k)
            moved[i * SlotsPerRecord + k] = std::move(Slot(order[i], k));
    for (size_t i = 0; i < moved.size(); ++i) slots_[i] = std::move(moved[i]);
    rows_ = static_cast<int>(order.size());
}

void RecordTable::SwapRows(int a, int b) {
    for (int k = 0; k < SlotsPerRecord; ++k) std::swap(Slot(a, k), Slot(b, k));
}

}  // namespace quillo
