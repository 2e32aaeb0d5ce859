// Marks, moves, the column-0 title, the record box and the final filtering of the record
// selection, and the window geometry rules, without widgets.
#include <gtest/gtest.h>

#include "batch/BatchFixture.h"
#include "batch/RecordSelection.h"
#include "data/RecordTable.h"

namespace quillo::test {
namespace {

// Builds a RecordTable with one record per inner vector and stores each text, converted with Sjis,
// at its row and column; rows may differ in length, so a slot a row does not name stays as the
// table made it.
RecordTable Table(const std::vector<std::vector<std::string>>& rows) {
    RecordTable t(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) t.Slot(static_cast<int>(r), static_cast<int>(c)) = Sjis(rows[r][c]);
    return t;
}

// The column-0 title is the first heading followed by "(marked-unmarked件)": three records start
// all marked (3-0), Flip(1) gives 2-1, InvertAll gives 1-2 and marks record 1 again, and
// SetAll(false) gives 0-3.
TEST(RecordSelection, MarksAndTitle) {
    RecordTable t = Table({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    RecordSelection sel(t, {Sjis("氏名"), Sjis("住所")});
    EXPECT_EQ(sel.ColumnZeroTitle(), "氏名 (3-0件)");
    sel.Flip(1);
    EXPECT_EQ(sel.ColumnZeroTitle(), "氏名 (2-1件)");
    sel.InvertAll();
    EXPECT_EQ(sel.ColumnZeroTitle(), "氏名 (1-2件)");
    EXPECT_TRUE(sel.Mark(1));
    sel.SetAll(false);
    EXPECT_EQ(sel.ColumnZeroTitle(), "氏名 (0-3件)");
    sel.SetAll(true);
    EXPECT_EQ(sel.OnCount(), 3);
}

// Moves swap two neighbouring records, both their shown slots and their marks, and refuse to go
// past the first or last record.
TEST(RecordSelection, MovesCarrySlotsAndMarkAndStopAtTheEnds) {
    RecordTable t = Table({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    // Column 50 lies beyond the two headings, so it shows whether a move touches only the shown
    // columns.
    t.Slot(0, 50) = "beyond the columns";
    RecordSelection sel(t, {"h0", "h1"});
    sel.Flip(0);
    // Moving the first record up or the last one down returns false and leaves the table and marks
    // as they were.
    EXPECT_FALSE(sel.MoveUp(0));
    EXPECT_FALSE(sel.MoveDown(2));
    // Record 0 was flipped to unmarked; after swapping with record 1, "b" and its mark are at 0
    // and "a" with its missing mark is at 1.
    EXPECT_TRUE(sel.MoveDown(0));
    EXPECT_EQ(t.Slot(0, 0), "b");
    EXPECT_EQ(t.Slot(1, 0), "a");
    EXPECT_EQ(t.Slot(1, 1), "1");
    EXPECT_FALSE(sel.Mark(1));
    EXPECT_TRUE(sel.Mark(0));
    EXPECT_EQ(t.Slot(0, 50), "beyond the columns");  // only the shown columns move
    // Swaps records 1 and 2, so the unmarked "a" goes on down to 2 and "c" comes up to 1.
    EXPECT_TRUE(sel.MoveUp(2));
    EXPECT_EQ(t.Slot(1, 0), "c");
    EXPECT_EQ(t.Slot(2, 0), "a");
    EXPECT_FALSE(sel.Mark(2));
}

// Heading lengths are counted in CP932 bytes: 氏名 is 4, 住所地 is 6 and ID is 2, so the longest is 6;
// the box pads 氏名 with 2 spaces and ID with 4, then adds the full-width colon, the value and CRLF.
TEST(RecordSelection, RecordBoxPadsHeadingsToTheLongestByteLength) {
    RecordTable t = Table({{"山田", "青森市", "x"}});
    RecordSelection sel(t, {Sjis("氏名"), Sjis("住所地"), "ID"});
    EXPECT_EQ(sel.MaxHeadingLength(), 6u);
    // RecordBoxText gives CP932 bytes; they are turned into UTF-8 so they can be compared with the
    // literal.
    const std::string box = *cp932::ToUtf8(sel.RecordBoxText(0));
    EXPECT_EQ(box, "氏名  ：山田\r\n住所地：青森市\r\nID    ：x\r\n");
}

TEST(RecordSelection, ApplyKeepsMarkedRowsInShownOrder) {
    {
        RecordTable t = Table({{"a"}, {"b"}, {"c"}, {"d"}});
        RecordSelection sel(t, {"h"});
        // Swaps c and d; with every record still marked, Apply keeps all four in the moved order a
        // b d c.
        sel.MoveUp(3);  // a b d c
        EXPECT_EQ(sel.Apply(), RecordSelection::Outcome::KeptAll);
        EXPECT_EQ(t.RecordCount(), 4);
        EXPECT_EQ(t.Slot(2, 0), "d");
    }
    {
        RecordTable t = Table({{"a"}, {"b"}, {"c"}, {"d"}});
        RecordSelection sel(t, {"h"});
        // Unmarks b; after the move the order is a b d c, and Apply drops b and keeps a d c in
        // that order.
        sel.Flip(1);
        sel.MoveUp(3);
        EXPECT_EQ(sel.Apply(), RecordSelection::Outcome::Filtered);
        ASSERT_EQ(t.RecordCount(), 3);
        EXPECT_EQ(t.Slot(0, 0), "a");
        EXPECT_EQ(t.Slot(1, 0), "d");
        EXPECT_EQ(t.Slot(2, 0), "c");
    }
    {
        RecordTable t = Table({{"a"}, {"b"}});
        RecordSelection sel(t, {"h"});
        // With nothing marked, Apply reports NoneMarked and leaves both records in the table.
        sel.SetAll(false);
        EXPECT_EQ(sel.Apply(), RecordSelection::Outcome::NoneMarked);
        EXPECT_EQ(t.RecordCount(), 2);
    }
}

TEST(SelectionGeometry, OpeningAndResizeRules) {
    // The list's place from the dialog template; the client area 400 high at opening, so that list
    // and box share 400 + 2 (box beyond the bottom) - 80 (list top) - 2 (gap) = 320 pixels.
    const QRect list(4, 80, 600, 100);
    // The layout that OpeningLayout gives for a stored list height of 150: box top 232 = 80 + 150
    // + 2, and box height 170 makes the box end at 402 = 400 + 2.
    const SelectionLayout opened{QRect(4, 80, 600, 150), QRect(4, 232, 600, 170)};
    // Worked numbers: 320 shared pixels with no stored height give list 240 and box 80; a stored
    // 300 would leave the box 20, so the box keeps 80; a stored 60 is raised to the list's least
    // of 100, leaving the box 220; a 200-high window shares 120, giving box 80 and list 40; width
    // is window width minus 8, and resizing to 600 high shares 520, so the box keeps 170 and the
    // list gets 350.
    struct Case {
        const char* what;
        SelectionLayout got;
        QRect list, box;
    } cases[] = {
        {"never set: the list fills the window, the box its least", OpeningLayout(list, std::nullopt, 400),
         QRect(4, 80, 600, 240), QRect(4, 322, 600, 80)},
        {"set with the splitter: kept", OpeningLayout(list, 150, 400), opened.list, opened.box},
        {"set taller than the window allows: the box keeps its least", OpeningLayout(list, 300, 400),
         QRect(4, 80, 600, 240), QRect(4, 322, 600, 80)},
        {"set below the list's least", OpeningLayout(list, 60, 400), QRect(4, 80, 600, 100), QRect(4, 182, 600, 220)},
        {"a window too low for both: the box keeps its least", OpeningLayout(list, std::nullopt, 200),
         QRect(4, 80, 600, 40), QRect(4, 122, 600, 80)},
        {"window grown: the box keeps its height, the list takes the change", ResizeLayout(opened, 800, 600),
         QRect(4, 80, 792, 350), QRect(4, 432, 792, 170)},
        {"window shrunk to the list's least: the box gives up height", ResizeLayout(opened, 500, 300),
         QRect(4, 80, 492, 100), QRect(4, 182, 492, 120)},
        {"window shrunk further: the box keeps its least", ResizeLayout(opened, 500, 250), QRect(4, 80, 492, 90),
         QRect(4, 172, 492, 80)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.list, c.list) << c.what;
        EXPECT_EQ(c.got.box, c.box) << c.what;
    }
}

// SplitterLayout moves the list bottom and box top by the drag distance from 231 to the new y, and
// keeps the box bottom fixed: from 231 to 300 is 69, so the list becomes 219 and the box top 301.
TEST(SelectionGeometry, SplitterRules) {
    const SelectionLayout now{QRect(4, 80, 600, 150), QRect(4, 232, 600, 300)};  // box bottom 532
    SelectionLayout s = SplitterLayout(now, 231, 300);
    EXPECT_EQ(s.list.height(), 219);
    EXPECT_EQ(s.box.top(), 301);
    EXPECT_EQ(s.box.bottom(), now.box.bottom());
    // 120 is below the least of list top 80 + 100 = 180, so the distance is 180 - 231 = -51 and
    // the list is 99 high.
    s = SplitterLayout(now, 231, 120);  // clamped to list top + 100
    EXPECT_EQ(s.list.height(), 150 + (180 - 231));
    // 520 is past box bottom 532 - 80 = 452, so the distance is 221, giving a list of 371 and a
    // box top at 453.
    s = SplitterLayout(now, 231, 520);  // clamped to box bottom - 80
    EXPECT_EQ(s.list.height(), 150 + (452 - 231));
    EXPECT_EQ(s.box.top(), 232 + (452 - 231));
}

}  // namespace
}  // namespace quillo::test
