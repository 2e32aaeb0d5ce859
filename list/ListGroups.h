#pragma once
// The groups of a list that starts a new page for each group: a group is a run of records with
// the same value in one slot (the first sort key's, as sorting and selection left the records).
// Each group begins at the first record block of a page; the blocks after its last record stay
// empty. Without groups the whole list is one group and the records run on from page to page.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillo {

class RecordTable;

struct ListGroups {
    std::vector<int> firsts;      // the first record of each group, ascending from 0; empty: one group
    bool numberPerGroup = false;  // the running number starts again at 1 in each group
    int keySlot = -1;             // the slot whose value the groups share

    // The groups told to the user: 0 when the list is not grouped.
    int GroupCount() const { return static_cast<int>(firsts.size()); }
    // The pages of `records` records at `tiersPerPage` (>= 1) records a page; 1 for no record.
    int PageCount(int records, int tiersPerPage) const;
    // How many of `records` records the first `pages` pages hold (the empty blocks after a
    // group's last record hold none).
    int64_t RecordsOnPages(int records, int tiersPerPage, int64_t pages) const;
};

// The groups of the first RecordCount records by slot `keySlot` (0-99), compared byte for byte.
ListGroups GroupsBySlot(const RecordTable& records, int keySlot, bool numberPerGroup);

// Where record after record goes, in list order: its page, its record block on the page and its
// running number.
class RecordPlacer {
public:
    struct Place {
        int page = 0, tier = 0, number = 1;
    };

    RecordPlacer(const ListGroups& groups, int tiersPerPage) : groups_(groups), tiers_(tiersPerPage) {}

    // The place of the next record (the first call gives record 0's).
    Place Next();

private:
    const ListGroups& groups_;
    const int tiers_;
    int record_ = 0;
    size_t nextGroup_ = 0;  // index into groups_.firsts of the group after the current one
    int groupFirstPage_ = 0;
    int inGroup_ = 0;       // records of the current group placed so far
    int listNumber_ = 0;    // records placed so far
};

}  // namespace quillo
