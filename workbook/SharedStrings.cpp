/*
 * A table of distinct texts that numbers each by first arrival. Texts, their hashes and an
 * open-addressed slot array are kept in step, and the slot array is doubled by Grow before it can
 * pass half full.
 */
#include "workbook/SharedStrings.h"

#include <functional>

namespace quillo {

uint32_t SharedStrings::Add(std::string_view text) {
    ++uses_;
    // Kept at most half full, so that probes stay short.
    if ((texts_.size() + 1) * 2 > slots_.size()) Grow();
    // The full 64-bit hash is stored per text, so a probe compares hashes before texts, and Grow
    // rehashes without reading the texts.
    const uint64_t hash = std::hash<std::string_view>{}(text);
    const size_t mask = slots_.size() - 1;
    // Linear probing, wrapping through the mask; at least half the slots are empty, so the loop
    // reaches an empty slot or a match.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint32_t slot = slots_[i];
        if (slot == 0) {
            const auto index = static_cast<uint32_t>(texts_.size());
            texts_.push_back(text);
            hashes_.push_back(hash);
            slots_[i] = index + 1;
            return index;
        }
        if (hashes_[slot - 1] == hash && texts_[slot - 1] == text) return slot - 1;
    }
}

void SharedStrings::Grow() {
    // Starts at 1024 slots and then doubles, so the size stays a power of two and `& mask` is a
    // modulo; with 1024 slots the 513th text triggers growth, since (512 + 1) * 2 = 1026 > 1024.
    std::vector<uint32_t> slots(slots_.empty() ? 1024 : slots_.size() * 2, 0);
    const size_t mask = slots.size() - 1;
    for (uint32_t index = 0; index < texts_.size(); ++index) {
        size_t i = hashes_[index] & mask;
        while (slots[i] != 0) i = (i + 1) & mask;
        slots[i] = index + 1;
    }
    slots_ = std::move(slots);
}

}  // namespace quillo
