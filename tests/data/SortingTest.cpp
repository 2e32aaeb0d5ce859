/*
 * Tests the record ordering: CompareCp932 compares by character code; SortRecords orders whole
 * rows by one or two keys and must match the selection sort in literal::SortRecords, including its
 * tie rule, and report one progress position per placed row; SortStep wraps the sort in status
 * lines that name the keys by their headings.
 */
#include <gtest/gtest.h>

#include <random>

#include "base/Cp932.h"
#include "data/LiteralIntake.h"
#include "data/RecordTable.h"
#include "data/Sorting.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"
#include "support/Sjis.h"

namespace quillo {
namespace {

using test::RecordingProgress;
using test::ScriptedMessenger;
using test::Sjis;

TEST(CompareCp932, CharacterCodesDecide) {
    struct Case {
        std::string a, b;
        int sign;
    };
    // A double-byte character weighs as its two-byte code, a single byte as its value. So ｱ (0xB1)
    // sorts before ア (0x8341), a blank before any kanji, and a lone lead byte 0x81 before 0x8140.
    const std::vector<Case> cases = {
        {"10", "9", -1},
        {"2", "10", 1},
        {"", "a", -1},
        {"abc", "abc", 0},
        {"B", "a", -1},                     // case counts
        {Sjis("ｱ"), Sjis("ア"), -1},            // 0xB1 against 0x8341: byte order would say the opposite
        {Sjis("ﾝ"), Sjis("亜"), -1},
        {Sjis("山田 "), Sjis("山田太"), -1},    // a blank before any double-byte character
        {Sjis("表"), Sjis("表示"), -1},
        {std::string("\x81"), std::string("\x81\x40"), -1},  // a lone lead byte counts as one byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cp932::ToUtf8Lossy(c.a) + " / " + cp932::ToUtf8Lossy(c.b));
        const int r = CompareCp932(c.a, c.b);
        // Only the sign is checked, and swapping the arguments must flip it.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        const int back = CompareCp932(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

// Each row holds its first key in slot 0, second key in slot 1 and a label in slot 99.
RecordTable MakeRows(const std::vector<std::pair<std::string, std::string>>& rows) {
    // Slot 99 carries the original row number, so Labels shows where each row ended up; this needs
    // SlotsPerRecord above 99.
    RecordTable t(static_cast<int>(rows.size()));
    for (int i = 0; i < t.RecordCount(); ++i) {
        t.Slot(i, 0) = rows[i].first;
        t.Slot(i, 1) = rows[i].second;
        t.Slot(i, 99) = "r" + std::to_string(i);
    }
    return t;
}

std::vector<std::string> Labels(const RecordTable& t) {
    std::vector<std::string> v;
    for (int i = 0; i < t.RecordCount(); ++i) v.push_back(t.Slot(i, 99));
    return v;
}

TEST(SortRecords, OrderAndTieRule) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> rows;
        int first, second;
        bool descending;
        std::vector<std::string> order;
    };
    // Equal keys come out reversed in both directions: the selection sort replaces its candidate
    // on an equal key, so the last equal row still unplaced wins. For b,a,b,a,c ascending that
    // gives r3,r1,r2,r0,r4. With a second key the first key is padded to the longest first key:
    // "A" becomes "A " and sorts before "AB" because the blank is lower than B. Key 50 reads empty
    // for every row, so all three tie and reverse. A first key below zero leaves the order as it
    // is. A second key of -2 counts as none. Slot 120 reads empty: "k " and "k " tie.
    const std::vector<Case> cases = {
        {"digits as characters", {{"2", ""}, {"10", ""}, {"9", ""}}, 0, -1, false, {"r1", "r0", "r2"}},
        {"descending", {{"2", ""}, {"10", ""}, {"9", ""}}, 0, -1, true, {"r2", "r0", "r1"}},
        {"equal keys reversed, ascending", {{"x", "A"}, {"x", "B"}, {"x", "C"}}, 0, -1, false, {"r2", "r1", "r0"}},
        {"equal keys reversed, descending", {{"x", "A"}, {"x", "B"}, {"x", "C"}}, 0, -1, true, {"r2", "r1", "r0"}},
        {"ties among others", {{"b", ""}, {"a", ""}, {"b", ""}, {"a", ""}, {"c", ""}}, 0, -1, false,
         {"r3", "r1", "r2", "r0", "r4"}},
        {"ties among others, descending", {{"b", ""}, {"a", ""}, {"b", ""}, {"a", ""}, {"c", ""}}, 0, -1, true,
         {"r4", "r2", "r0", "r3", "r1"}},
        {"key beyond the field cells", {{"a", ""}, {"b", ""}, {"c", ""}}, 50, -1, false, {"r2", "r1", "r0"}},
        {"padded first key", {{Sjis("山田太郎"), "1"}, {Sjis("山田"), "2"}}, 0, 1, false, {"r1", "r0"}},
        {"padding decides", {{"AB", "A"}, {"A", "Z"}}, 0, 1, false, {"r1", "r0"}},
        {"second key orders equal first keys", {{"k", "2"}, {"k", "1"}, {"j", "9"}}, 0, 1, false,
         {"r2", "r1", "r0"}},
        {"second key, descending", {{"k", "2"}, {"k", "1"}, {"j", "9"}}, 0, 1, true, {"r0", "r1", "r2"}},
        {"half-width kana first", {{Sjis("亜"), ""}, {Sjis("ｶﾅ"), ""}, {Sjis("ア"), ""}}, 0, -1, false,
         {"r1", "r2", "r0"}},
        {"single record", {{"z", ""}}, 0, 1, false, {"r0"}},
        {"no record", {}, 0, -1, false, {}},
        {"first key names no slot: order stays", {{"b", ""}, {"a", ""}}, -1, 0, false, {"r0", "r1"}},
        {"second key below -1 means none", {{"k", "2"}, {"k", "1"}}, 0, -2, false, {"r1", "r0"}},
        {"second key beyond the row reads empty", {{"k", ""}, {"k ", ""}}, 0, 120, false, {"r1", "r0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordTable t = MakeRows(c.rows);
        RecordingProgress progress;
        ScriptedMessenger messenger;
        ASSERT_TRUE(SortRecords(t, c.first, c.second, c.descending, progress, messenger));
        EXPECT_EQ(Labels(t), c.order);
        std::vector<int> positions;
        // One progress position per placed row, counting from 1; an empty table reports none.
        for (int p = 1; p <= t.RecordCount(); ++p) positions.push_back(p);
        EXPECT_EQ(progress.positions, positions);
        // The reference sort runs only when both keys name slots in range; it takes -1 for every
        // second key below zero.
        if (c.first >= 0 && c.first < SlotsPerRecord && c.second < SlotsPerRecord) {
            RecordTable ref = MakeRows(c.rows);
            literal::SortRecords(ref, c.first, c.second < 0 ? -1 : c.second, c.descending);
            EXPECT_EQ(Labels(ref), c.order);
        }
    }
}

// Sorting on slot 3 must carry all slots of a row along, not only the key slot.
TEST(SortRecords, WholeRowsMove) {
    RecordTable t(2);
    for (int k = 0; k < SlotsPerRecord; ++k) {
        t.Slot(0, k) = "b" + std::to_string(k);
        t.Slot(1, k) = "a" + std::to_string(k);
    }
    RecordingProgress progress;
    ScriptedMessenger messenger;
    ASSERT_TRUE(SortRecords(t, 3, -1, false, progress, messenger));
    for (int k = 0; k < SlotsPerRecord; ++k) {
        EXPECT_EQ(t.Slot(0, k), "a" + std::to_string(k));
        EXPECT_EQ(t.Slot(1, k), "b" + std::to_string(k));
    }
}

// Random rows with few distinct values (many ties, also on the padded two-key form), double-byte
// and half-width characters and stray lead bytes: the keyed sort must place every row exactly
// where the selection sort does.
TEST(SortRecords, SameOrderAsSelectionSort) {
    // A fixed seed keeps the rounds repeatable.
    std::mt19937 rng(777);
    const std::vector<std::string> atoms = {"", "1", "10", "9", "a", "A", " ", Sjis("ｱ"), Sjis("ア"), Sjis("山田"),
                                            Sjis("太郎"), std::string("\x81"), std::string("\xE0")};
    auto value = [&] {
        std::string s;
        const int len = rng() % 3;
        for (int i = 0; i < len; ++i) s += atoms[rng() % atoms.size()];
        return s;
    };
    for (int round = 0; round < 8; ++round) {
        // Between 1 and 300 rows per round.
        const int n = 1 + rng() % 300;
        RecordTable fast(n);
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < 4; ++k) fast.Slot(i, k) = value();
            fast.Slot(i, 99) = std::to_string(i);
        }
        // Copied before either sort, so both sorts start from the same rows.
        RecordTable slow = fast;
        const int first = rng() % 4;
        // Odd rounds use one key, even rounds two; the direction flips every two rounds, so all
        // four combinations occur.
        const int second = round % 2 ? -1 : static_cast<int>(rng() % 4);
        const bool descending = (round / 2) % 2;
        RecordingProgress progress;
        ScriptedMessenger messenger;
        ASSERT_TRUE(SortRecords(fast, first, second, descending, progress, messenger));
        literal::SortRecords(slow, first, second, descending);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(Labels(fast), Labels(slow));
    }
}

// key1 is an index into the headings. key2 counts from 1, and 0 means no second key. The status
// reads the same before and after the sort.
TEST(SortStep, StatusLinesNameTheKeys) {
    const std::vector<std::string> headings = {Sjis("氏名"), Sjis("住所")};
    struct Case {
        int key1, key2;
        std::string description;
    };
    const std::vector<Case> cases = {
        {1, 0, "第１キー：住所，第２キー：【設定しない】"},
        {0, 2, "第１キー：氏名，第２キー：住所"},
        {1, 1, "第１キー：住所，第２キー：氏名"},
        {5, 0, "第１キー：，第２キー：【設定しない】"},   // beyond the headings: no name
        {-1, -1, "第１キー：，第２キー：【設定しない】"},  // nothing chosen when the settings were saved
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        RecordTable t = MakeRows({{"b", "y"}, {"a", "x"}});
        RecordingProgress progress;
        ScriptedMessenger messenger;
        ASSERT_TRUE(SortStep(t, headings, c.key1, c.key2, 0, progress, messenger));
        EXPECT_EQ(progress.statuses,
                  (std::vector<std::string>{"ソート中…、　しばらくお待ち下さい[" + c.description + "]",
                                            "ソート正常終了[" + c.description + "]"}));
        ASSERT_FALSE(progress.positions.empty());
        // The progress starts at position 0 before any row is placed.
        EXPECT_EQ(progress.positions.front(), 0);
    }
    // Direction from the stored value: anything nonzero is descending.
    RecordTable t = MakeRows({{"a", ""}, {"c", ""}, {"b", ""}});
    RecordingProgress progress;
    ScriptedMessenger messenger;
    // A stored direction of 7 counts as descending: a, c, b become c, b, a, that is r1, r2, r0.
    ASSERT_TRUE(SortStep(t, headings, 0, 0, 7, progress, messenger));
    EXPECT_EQ(Labels(t), (std::vector<std::string>{"r1", "r2", "r0"}));
}

}  // namespace
}  // namespace quillo
