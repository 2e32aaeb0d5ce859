// A list that starts a new page for each group of equal first-key values.
#include <gtest/gtest.h>

#include "support/PrivateConfigHome.h"

#include <array>
#include <string>
#include <vector>

#include "list/GroupSheets.h"
#include "list/ListGroups.h"
#include "tests/list/ListFixture.h"

namespace quillo {
namespace {

using test::ListRun;
using test::SmallTemplate;
using test::Sjis;
using test::UseSettings;

const bool kPrivateSettings = !test::PrivateConfigHome().empty();

// Records whose slot 3 holds the group, one run of records for each size.
RecordTable GroupedRecords(const std::vector<int>& sizes) {
    int total = 0;
    for (int n : sizes) total += n;
    RecordTable t = test::SmallRecords(total);
    int k = 0;
    for (size_t g = 0; g < sizes.size(); ++g)
        for (int i = 0; i < sizes[g]; ++i) t.Slot(k++, 3) = Sjis(std::to_string(g + 1) + "組");
    return t;
}

TEST(ListGroupsTest, PagesAndPlacesOfEachGroup) {
    struct Case {
        std::vector<int> sizes;
        int tiers;
        int pages;
    };
    const Case cases[] = {
        {{7, 1, 12}, 5, 6},  // 2 + 1 + 3
        {{5, 5}, 5, 2},      // full pages leave no empty page between
        {{1}, 5, 1},
        {{1, 1, 1}, 1, 3},
    };
    for (const Case& c : cases) {
        const RecordTable records = GroupedRecords(c.sizes);
        const ListGroups groups = GroupsBySlot(records, 3, false);
        SCOPED_TRACE(testing::PrintToString(c.sizes));
        EXPECT_EQ(groups.GroupCount(), static_cast<int>(c.sizes.size()));
        EXPECT_EQ(groups.PageCount(records.RecordCount(), c.tiers), c.pages);
        // Every group begins at the first block of a page after the previous group's last page.
        RecordPlacer placer(groups, c.tiers);
        int lastPage = -1;
        for (int n : c.sizes)
            for (int i = 0; i < n; ++i) {
                const RecordPlacer::Place p = placer.Next();
                EXPECT_EQ(p.tier, i % c.tiers);
                EXPECT_EQ(p.page, i == 0 ? lastPage + 1 : lastPage + (i % c.tiers == 0 ? 1 : 0));
                lastPage = p.page;
            }
        EXPECT_EQ(lastPage + 1, c.pages);
    }
}

// What a sheet of so many pages holds: the list-too-long message tells it.
TEST(ListGroupsTest, RecordsOnTheFirstPages) {
    const RecordTable records = GroupedRecords({7, 1, 12});  // 5 a page: 2 + 1 + 3 pages
    const ListGroups groups = GroupsBySlot(records, 3, false);
    const int64_t held[] = {0, 5, 7, 8, 13, 18, 20, 20};
    for (int pages = 0; pages < 8; ++pages)
        EXPECT_EQ(groups.RecordsOnPages(20, 5, pages), held[pages]) << pages << " pages";
    // Without groups the records run on.
    EXPECT_EQ(ListGroups{}.RecordsOnPages(20, 5, 3), 15);
    EXPECT_EQ(ListGroups{}.RecordsOnPages(20, 5, 100), 20);
}

TEST(ListGroupsTest, NoGroupsWithoutAUsableSlotOrRecords) {
    const RecordTable records = GroupedRecords({2, 3});
    EXPECT_EQ(GroupsBySlot(records, -1, false).GroupCount(), 0);
    EXPECT_EQ(GroupsBySlot(records, SlotsPerRecord, false).GroupCount(), 0);
    EXPECT_EQ(GroupsBySlot(RecordTable(0), 3, false).GroupCount(), 0);
    // Ungrouped: the records run on, as without the option.
    EXPECT_EQ(ListGroups{}.PageCount(5, 2), 3);
    EXPECT_EQ(ListGroups{}.PageCount(0, 2), 1);
    // Equal values apart from each other are two groups: the groups follow the list's order.
    RecordTable split = GroupedRecords({1, 1, 1});
    split.Slot(2, 3) = split.Slot(0, 3);
    EXPECT_EQ(GroupsBySlot(split, 3, false).firsts, (std::vector<int>{0, 1, 2}));
}

class GroupedListTest : public ::testing::Test {
protected:
    void SetUp() override { UseSettings({}); }
};

// 3 classes of 7, 1 and 12 pupils on 5 records a page: 2 + 1 + 3 pages, each class from the
// first block of its first page, numbered per class with the option and over the list without.
TEST_F(GroupedListTest, EachClassStartsAPageAndIsNumbered) {
    constexpr int kTiers = 5, kRowsPerPage = 2 + 2 * kTiers;
    const std::vector<int> sizes{7, 1, 12};
    // Page by page: the class and its first pupil (0-based in the class) on that page.
    const int pageClass[] = {0, 0, 1, 2, 2, 2};
    const int pageFirst[] = {0, 5, 0, 0, 5, 10};
    for (bool perGroup : {true, false}) {
        SCOPED_TRACE(perGroup ? "numbered per class" : "numbered over the list");
        ListRun run(SmallTemplate(kTiers), 0);
        run.records = GroupedRecords(sizes);
        run.groups = GroupsBySlot(run.records, 3, perGroup);
        run.pageCount = run.groups.PageCount(run.records.RecordCount(), kTiers);
        ASSERT_EQ(run.pageCount, 6);
        ASSERT_TRUE(run.Run());
        EXPECT_EQ(run.model.page.printArea, "A1:D" + std::to_string(6 * kRowsPerPage));
        EXPECT_EQ(run.model.page.rowBreaks.size(), 5u);
        int before = 0;  // pupils of the classes before this page's class
        for (int p = 0; p < 6; ++p) {
            const int cls = pageClass[p];
            before = 0;
            for (int c = 0; c < cls; ++c) before += sizes[c];
            for (int t = 0; t < kTiers; ++t) {
                SCOPED_TRACE("page " + std::to_string(p) + " tier " + std::to_string(t));
                const int row = p * kRowsPerPage + 2 + 2 * t;
                const int inClass = pageFirst[p] + t;
                if (inClass >= sizes[cls]) {  // after the class's last pupil the blocks stay empty
                    EXPECT_EQ(run.TextAt(row, 0), "");
                    EXPECT_EQ(run.TextAt(row, 1), "");
                    continue;
                }
                const int k = before + inClass;
                EXPECT_EQ(run.TextAt(row, 1), "名前" + std::to_string(k + 1));
                EXPECT_EQ(run.TextAt(row + 1, 1), std::to_string(cls + 1) + "組");
                EXPECT_EQ(run.TextAt(row, 0), std::to_string(perGroup ? inClass + 1 : k + 1));
            }
        }
    }
}

// With a place for the group's name each class gets a sheet of its own pages, its name added to
// the page number where both share the place; without one the list stays a single sheet.
TEST_F(GroupedListTest, EachClassOnASheetNamedInItsHeader) {
    constexpr int kTiers = 5, kRowsPerPage = 2 + 2 * kTiers;
    for (int place : {-1, 1}) {
        SCOPED_TRACE(place);
        UseSettings({{"HeaderFooter", 1}, {"InsatuPageSet", 1}, {"InsatuPagePos", 1}, {"GroupMeiPos", place}});
        ListRun run(SmallTemplate(kTiers), 0);
        run.records = GroupedRecords({7, 1, 12});
        run.groups = GroupsBySlot(run.records, 3, false);
        run.pageCount = run.groups.PageCount(run.records.RecordCount(), kTiers);
        ASSERT_TRUE(run.Run());
        EXPECT_EQ(run.model.page.headerFooter[1], "&P / &N");
        if (place < 0) {
            EXPECT_TRUE(run.model.sections.empty());
            continue;
        }
        ASSERT_EQ(run.model.sections.size(), 3u);
        const int firstPage[] = {0, 2, 3, 6};
        for (int k = 0; k < 3; ++k) {
            const SheetSection& s = run.model.sections[k];
            const std::string name = std::to_string(k + 1) + "組";
            EXPECT_EQ(s.name, name);
            EXPECT_EQ(s.firstRow, firstPage[k] * kRowsPerPage);
            EXPECT_EQ(s.endRow, firstPage[k + 1] * kRowsPerPage);
            EXPECT_EQ(s.headerFooter[1], "&P / &N " + name);
            EXPECT_EQ(s.headerFooter[0], run.model.page.headerFooter[0]);
        }
    }
}

TEST(GroupSheetsTest, SheetNamesAreLegalAndUnique) {
    const std::vector<std::string> values{"1組", "a/b[c]:d*e?f\\g", "", "1組", "ABC", "abc", "'x'",
                                          std::string(40, 'z'), "2"};
    const std::vector<std::string> expected{"1組", "a_b_c__d_e_f_g", "3", "4", "ABC", "6", "x",
                                            std::string(31, 'z'), "2"};
    EXPECT_EQ(SheetNamesOf(values), expected);
    // A number taken by an earlier group's own name moves on.
    EXPECT_EQ(SheetNamesOf({"2", ""}), (std::vector<std::string>{"2", "2_2"}));
}

TEST(GroupSheetsTest, TheNameInAHeaderKeepsItsAmpersandAndTheLength) {
    std::array<std::string, 6> texts{};
    EXPECT_EQ(WithGroupName(texts, 2, "A&B"), "A&&B");
    texts[2] = "&D &T";
    EXPECT_EQ(WithGroupName(texts, 2, "1組"), "&D &T 1組");
    EXPECT_EQ(WithGroupName(texts, 5, ""), "");
    // Cut where the header would pass 255 characters; a doubled mark is never split.
    texts[0] = std::string(240, 'x');  // 242 with its code
    const std::string withName = WithGroupName(texts, 2, "&&&&&&&&");
    EXPECT_EQ(withName, "&D &T &&&&");  // 242 + 2 + 5 + 1 + 4 = 254
}

}  // namespace
}  // namespace quillo
