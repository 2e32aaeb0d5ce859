/*
 * Works out the pages and record places for a list that may start each group on a new page.
 * GroupsBySlot marks where the key slot's value changes. PageCount and RecordsOnPages round each
 * group up to whole pages. RecordPlacer walks the records in order and moves to a group's first
 * page when its start is reached.
 */
#include "list/ListGroups.h"

#include <algorithm>

#include "data/RecordTable.h"

namespace quillo {

namespace {

// Rounds up: 5 records at 2 tiers give 4/2+1 = 3 pages.
int PagesOf(int records, int tiersPerPage) { return records <= 0 ? 0 : (records - 1) / tiersPerPage + 1; }

}  // namespace

int ListGroups::PageCount(int records, int tiersPerPage) const {
    // With no records the answer is still 1 page; ungrouped records run on as one block.
    if (firsts.empty() || records <= 0) return records <= 0 ? 1 : PagesOf(records, tiersPerPage);
    int pages = 0;
    for (size_t g = 0; g < firsts.size(); ++g) {
        const int end = g + 1 < firsts.size() ? firsts[g + 1] : records;
        pages += PagesOf(end - firsts[g], tiersPerPage);
    }
    return pages;
}

int64_t ListGroups::RecordsOnPages(int records, int tiersPerPage, int64_t pages) const {
    if (records <= 0 || pages <= 0) return 0;
    if (firsts.empty()) return std::min<int64_t>(records, pages * tiersPerPage);
    int64_t held = 0;
    for (size_t g = 0; g < firsts.size() && pages > 0; ++g) {
        const int end = g + 1 < firsts.size() ? firsts[g + 1] : records;
        const int64_t size = end - firsts[g];
        // The page limit can cut the last group counted: a group of 5 at 2 tiers with 2 pages left
        // holds min(5, 4) = 4.
        const int64_t its = std::min<int64_t>(PagesOf(end - firsts[g], tiersPerPage), pages);
        held += std::min(size, its * tiersPerPage);
        pages -= its;
    }
    return held;
}

ListGroups GroupsBySlot(const RecordTable& records, int keySlot, bool numberPerGroup) {
    ListGroups groups;
    groups.numberPerGroup = numberPerGroup;
    groups.keySlot = keySlot;
    const int count = records.RecordCount();
    if (keySlot < 0 || keySlot >= SlotsPerRecord || count <= 0) return groups;
    groups.firsts.push_back(0);
    for (int k = 1; k < count; ++k)
        if (records.Slot(k, keySlot) != records.Slot(k - 1, keySlot)) groups.firsts.push_back(k);
    return groups;
}

RecordPlacer::Place RecordPlacer::Next() {
    const std::vector<int>& firsts = groups_.firsts;
    // A new group starts on the page after the last one the previous group took.
    if (nextGroup_ < firsts.size() && firsts[nextGroup_] == record_) {
        // record_ > 0 keeps the first group on page 0; later groups skip past the pages the
        // previous group rounded up to.
        if (record_ > 0) groupFirstPage_ += PagesOf(inGroup_, tiers_);
        inGroup_ = 0;
        ++nextGroup_;
    }
    Place p;
    p.page = groupFirstPage_ + inGroup_ / tiers_;
    p.tier = inGroup_ % tiers_;
    ++inGroup_;
    ++listNumber_;
    p.number = groups_.numberPerGroup ? inGroup_ : listNumber_;
    ++record_;
    return p;
}

}  // namespace quillo
