#pragma once
// The shared-string table of a workbook being written: each distinct text once, numbered in the
// order first met, so that a text repeated on every page (a heading) is stored once and every
// cell holding it refers to its number. The table refers to the texts where they live (the
// model's cells): it copies none of them.
#include <cstdint>
#include <string_view>
#include <vector>

namespace quillo {

class SharedStrings {
public:
    // The number of `text`, which is added when new. `text` must outlive the table.
    uint32_t Add(std::string_view text);

    size_t Unique() const { return texts_.size(); }
    // Every Add counts, also those of a text already held.
    size_t Uses() const { return uses_; }
    std::string_view Text(uint32_t index) const { return texts_[index]; }

private:
    void Grow();

    std::vector<std::string_view> texts_;
    std::vector<uint64_t> hashes_;   // hash of each text, for probing and growing
    std::vector<uint32_t> slots_;    // open addressing: 0 empty, else index + 1
    size_t uses_ = 0;
};

}  // namespace quillo
