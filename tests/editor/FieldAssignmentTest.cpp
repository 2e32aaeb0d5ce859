// What a drop and a double click change in a field cell.
#include <gtest/gtest.h>

#include <memory>

#include "base/Cp932.h"
#include "editor/FieldAssignment.h"
#include "editor/FieldPalette.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateModel.h"
#include "support/Sjis.h"

namespace quillo {
namespace {

using test::Sjis;

// Three cells side by side, 100 x 30 each: an ordinary one, then two field cells.
std::unique_ptr<TemplateModel> Row() {
    // Cell i spans x from 100*i+1 to 100*i+99 and y from 1 to 29, so cell 1 covers 101..199.
    // cellCount marks how many of the cells are in use.
    auto m = std::make_unique<TemplateModel>();
    for (int i = 0; i < 3; ++i) {
        TemplateCell& c = m->cells[i];
        c.left = 100 * i + 1, c.right = 100 * i + 99, c.top = 1, c.bottom = 29;
        c.isFieldCell = i > 0 ? 1 : 0;
    }
    m->layout.cellCount = 3;
    return m;
}

// (101,1) hits cell 1, while (199,28) misses and (198,28) hits, so a cell owns its left and top
// edges but not its right and bottom ones.
TEST(FieldAssignment, OnlyFieldCellsAreHit) {
    auto m = Row();
    EXPECT_EQ(HitFieldCell(*m, {50, 10}), -1);  // the ordinary cell
    EXPECT_EQ(HitFieldCell(*m, {101, 1}), 1);   // left and top belong to the cell
    EXPECT_EQ(HitFieldCell(*m, {199, 28}), -1);  // right and bottom do not
    EXPECT_EQ(HitFieldCell(*m, {198, 28}), 1);
    EXPECT_EQ(HitFieldCell(*m, {250, 10}), 2);
    EXPECT_EQ(HitFieldCell(*m, {250, 40}), -1);
    // With cell 2 moved left to 150 and cell 1 stretched right to 260, the point (250,10) lies in
    // both cells and index 1, the lower one, is returned.
    m->cells[2].left = 150;  // overlapping: the first in record order wins
    m->cells[1].right = 260;
    EXPECT_EQ(HitFieldCell(*m, {250, 10}), 1);
    m->layout.cellCount = 1;  // cells beyond the count are not there
    EXPECT_EQ(HitFieldCell(*m, {250, 10}), -1);
}

// Each case starts from a code-converted F5 cell. AssignField sets the dropped number and label,
// with the CP932 form of 未使用 for NoField, and always clears codeConversion and codeFilePath.
TEST(FieldAssignment, TheDropTableAndTheCodeFileGoingWithIt) {
    const struct {
        uint16_t dropped;
        std::string label;
    } cases[] = {{2, "F2"}, {100, "F100"}, {RunningNumberField, "No"}, {NoField, Sjis("未使用")}};
    for (const auto& c : cases) {
        auto m = Row();
        TemplateCell& cell = m->cells[1];
        cell.fieldNumber = 5;
        cell.codeConversion = 1;
        SetFixedString(cell.codeFilePath, "/codes/city.csv");
        SetFixedString(cell.text, "*F5");
        AssignField(cell, c.dropped);
        EXPECT_EQ(cell.fieldNumber, c.dropped);
        EXPECT_EQ(FixedString(cell.text), c.label);
        EXPECT_EQ(cell.codeConversion, 0) << c.label;
        EXPECT_EQ(FixedString(cell.codeFilePath), "") << c.label;
    }
}

// A field cell holding RunningNumberField or 0 is refused, and so is the ordinary cell 0 even with
// fieldNumber 3. A field cell holding 1000 is accepted.
TEST(CodeFiles, OnlyCellsWithACsvFieldCanConvert) {
    auto m = Row();
    m->cells[1].fieldNumber = RunningNumberField;
    m->cells[2].fieldNumber = 0;
    EXPECT_EQ(CodeCellAt(*m, {150, 10}), -1);
    EXPECT_EQ(CodeCellAt(*m, {250, 10}), -1);
    m->cells[0].fieldNumber = 3;  // not a field cell, whatever it holds
    EXPECT_EQ(CodeCellAt(*m, {50, 10}), -1);
    m->cells[2].fieldNumber = 1000;
    EXPECT_EQ(CodeCellAt(*m, {250, 10}), 2);
}

// Length is counted in CP932 bytes, not UTF-8: each 表 is two bytes in CP932, so "/" followed by
// 129 of them is 259 bytes and fits, while "/" followed by 259 'a' is 260 bytes and is TooLong.
TEST(CodeFiles, PathsThatDoNotFitAreRefusedNeverCut) {
    using P = CodeFilePathProblem;
    std::string kanji129;
    for (int i = 0; i < 129; ++i) kanji129 += "表";
    const std::string kanji130 = kanji129 + "表";
    const struct {
        std::string path;
        P problem;
    } cases[] = {
        {"/" + std::string(258, 'a'), P::None},  // 259 bytes
        {"/" + std::string(259, 'a'), P::TooLong},
        {"/" + kanji129, P::None},  // 1 + 258 bytes in CP932 (773 in UTF-8)
        {"/" + kanji130, P::TooLong},
        {"/codes/雪\u2603.csv", P::NoCp932Form},
    };
    // The UTF-8 size goes into the failure message to tell the cases apart.
    for (const auto& c : cases) EXPECT_EQ(CheckCodeFilePath(c.path), c.problem) << c.path.size();
}

// The fixture starts from a field cell for field 3 labelled F3. Toggle stores the chooser's answer
// in chosen_, and the lambda returns it, so each call plays one outcome of the file chooser.
class ToggleTest : public ::testing::Test {
protected:
    ToggleTest() {
        cell_.isFieldCell = 1;
        cell_.fieldNumber = 3;
        SetFixedString(cell_.text, "F3");
    }
    bool Toggle(std::optional<std::string> chosen) {
        ++choices_;
        chosen_ = std::move(chosen);
        return ToggleCodeFile(cell_, messenger_, nullptr, [this] { return chosen_; });
    }
    TemplateCell cell_;
    test::ScriptedMessenger messenger_;
    std::optional<std::string> chosen_;
    int choices_ = 0;
};

// A cancelled chooser changes nothing. A chosen file turns conversion on, prefixes the text with
// '*', and stores the path in CP932, all without a message.
TEST_F(ToggleTest, OnWithAChosenFileOffWithYes) {
    EXPECT_FALSE(Toggle(std::nullopt));  // the file dialog cancelled
    EXPECT_EQ(cell_.codeConversion, 0);
    EXPECT_EQ(FixedString(cell_.text), "F3");

    ASSERT_TRUE(Toggle("/テンプレート/市町村.csv"));
    EXPECT_EQ(cell_.codeConversion, 1);
    EXPECT_EQ(FixedString(cell_.text), "*F3");
    EXPECT_EQ(FixedString(cell_.codeFilePath), Sjis("/テンプレート/市町村.csv"));
    EXPECT_TRUE(messenger_.shown.empty());

    // The queued answers are used in order by the two yes/no questions asked when switching off:
    // No keeps the path and the '*', while Yes clears them and returns true.
    messenger_.answers = {AnswerNo, AnswerYes};
    EXPECT_FALSE(Toggle("/unused"));  // no: both kept
    EXPECT_EQ(FixedString(cell_.text), "*F3");
    EXPECT_EQ(FixedString(cell_.codeFilePath), Sjis("/テンプレート/市町村.csv"));
    EXPECT_TRUE(Toggle("/unused"));   // yes: switched off, same field number
    EXPECT_EQ(cell_.codeConversion, 0);
    EXPECT_EQ(FixedString(cell_.text), "F3");
    EXPECT_EQ(FixedString(cell_.codeFilePath), "");
    ASSERT_EQ(messenger_.shown.size(), 2u);
    EXPECT_EQ(messenger_.shown[0].text, "コードファイル：/テンプレート/市町村.csv\nコード変換セルの設定を解除してもよろしいですか");
    EXPECT_EQ(messenger_.shown[0].style, StyleYesNoQuestion);
}

// A 301-byte path and a path with a character CP932 lacks are each refused with their own message.
// Both calls return false, and the cell keeps its earlier state.
TEST_F(ToggleTest, ARefusedPathLeavesTheCellAsItWas) {
    EXPECT_FALSE(Toggle("/" + std::string(300, 'a')));
    EXPECT_FALSE(Toggle("/codes/\u2603.csv"));
    EXPECT_EQ(cell_.codeConversion, 0);
    EXPECT_EQ(FixedString(cell_.text), "F3");
    EXPECT_EQ(FixedString(cell_.codeFilePath), "");
    ASSERT_EQ(messenger_.shown.size(), 2u);
    EXPECT_EQ(messenger_.shown[0].id, static_cast<int>(StringId::CodeFilePathTooLong));
    EXPECT_EQ(messenger_.shown[1].id, static_cast<int>(StringId::CodeFilePathNotCp932));
    EXPECT_EQ(messenger_.shown[1].style, StyleInformation);
}

}  // namespace
}  // namespace quillo
