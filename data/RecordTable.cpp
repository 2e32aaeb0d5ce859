#include "data/RecordTable.h"

#include <utility>

namespace quillo {

void RecordTable::Reorder(const std::vector<int>& order) {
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
