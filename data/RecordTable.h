#pragma once
// The records of one run: RecordCount rows of SlotsPerRecord CP932 strings. Slot k of a row
// belongs to the k-th field cell of the template.
#include <cstddef>
#include <string>
#include <vector>

namespace quillo {

inline constexpr int SlotsPerRecord = 100;

namespace detail {
// Large blocks (a table of 10,000 rows is 32 MB of string headers) are asked to be backed by huge
// pages, so that filling a fresh table costs a few page faults instead of thousands.
void* AllocateTableBlock(std::size_t bytes);
void FreeTableBlock(void* p, std::size_t bytes) noexcept;

template <class T>
struct TableAllocator {
    using value_type = T;
    TableAllocator() = default;
    template <class U>
    TableAllocator(const TableAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateTableBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeTableBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TableAllocator<U>&) const noexcept { return true; }
};
}  // namespace detail

class RecordTable {
public:
    RecordTable() = default;
    explicit RecordTable(int rows) : rows_(rows), slots_(static_cast<size_t>(rows) * SlotsPerRecord) {}

    // Number of valid rows (RecordCount); record selection may lower it.
    int RecordCount() const { return rows_; }
    void SetRecordCount(int rows) { rows_ = rows; }

    std::string& Slot(int row, int k) { return slots_[static_cast<size_t>(row) * SlotsPerRecord + k]; }
    const std::string& Slot(int row, int k) const { return slots_[static_cast<size_t>(row) * SlotsPerRecord + k]; }

    // Reorders the first rows so that new row i is old row order[i]; rows beyond order.size()
    // are dropped from the count.
    void Reorder(const std::vector<int>& order);
    void SwapRows(int a, int b);

private:
    int rows_ = 0;
    std::vector<std::string, detail::TableAllocator<std::string>> slots_;
};

}  // namespace quillo
