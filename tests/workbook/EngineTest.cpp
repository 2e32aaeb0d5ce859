// The workbook engine on its own: values across the CP932 surface, merges, formats,
// the copy buffer and the page setup.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Failure.h"
#include "workbook/ColumnUnits.h"
#include "workbook/WorkbookEngine.h"
#include "tests/list/ListFixture.h"

namespace quillo {
namespace {

using test::Sjis;

// Each test starts with one new workbook, so Range and the other calls have a sheet to work on.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { xl.AddWorkbook(); }
    // With one argument the range is the single cell, as in R("B2").
    CellRange R(const char* a, const char* b = nullptr) { return xl.Range(a, b ? b : a); }
    WorkbookEngine xl;
};

// An engine that has neither added nor opened a workbook throws on any call that needs one.
TEST_F(EngineTest, CallsWithoutWorkbookCannotBeMade) {
    WorkbookEngine empty;
    EXPECT_THROW(empty.Range("A1", "A1"), ExcelCallFailed);
    EXPECT_THROW(empty.SaveAs("/tmp/x.xlsx"), ExcelCallFailed);
    EXPECT_THROW(empty.PageNumber(PageMember::Zoom), ExcelCallFailed);
}

TEST_F(EngineTest, ValuesCrossTheSurfaceAsCp932AndStayAsTheyStand) {
    xl.SetValue(R("B2"), Sjis("表①ｱ"));
    xl.SetValue(R("C2"), "02201");
    xl.SetValue(R("D2"), "=cmd");
    // rows[1][1] is B2. The model stores UTF-8 while Text and SetValue take and give CP932.
    // Leading zeros and a leading "=" stay plain text.
    EXPECT_EQ(xl.Model().rows[1][1].text, "表①ｱ");  // UTF-8 inside
    EXPECT_EQ(xl.Text(R("B2")), Sjis("表①ｱ"));
    EXPECT_EQ(xl.Text(R("C2")), "02201");
    EXPECT_EQ(xl.Text(R("D2")), "=cmd");
    // A cell that was never written reads as an empty string.
    EXPECT_EQ(xl.Text(R("Z99")), "");

    // A character that CP932 cannot hold is reported, not dropped.
    WorkbookModel m;
    m.rows = {{SheetCell{"\xF0\x9F\x98\x80", 0}}};
    xl.LoadModel(m);
    // The load itself accepts it; the error comes when the text is turned into CP932.
    EXPECT_THROW(xl.Text(R("A1")), ExcelCallRejected);
}

TEST_F(EngineTest, RangesAreNormalisedAndBadAddressesRejected) {
    // Corners given the wrong way round still give rows 1 to 4 and columns 0 to 2.
    EXPECT_EQ(R("C5", "A2"), (CellRange{1, 0, 4, 2}));
    EXPECT_THROW(xl.Range("A1", "1"), ExcelCallRejected);
}

TEST_F(EngineTest, MergeKeepsTopLeftValueAndAbsorbsTouchedAreas) {
    xl.SetValue(R("A1"), "keep");
    xl.SetValue(R("B1"), "gone");
    // Only A1's value survives the merge: B1 is emptied. Every cell inside reports the whole area,
    // and a cell outside any merge reports itself.
    xl.Merge(R("A1", "B2"));
    EXPECT_EQ(xl.Text(R("B1")), "");
    EXPECT_TRUE(xl.MergeCells(R("B2")));
    EXPECT_EQ(xl.MergeArea(R("B2")), R("A1", "B2"));
    EXPECT_FALSE(xl.MergeCells(R("C1")));
    EXPECT_EQ(xl.MergeArea(R("C1")), R("C1"));

    // A1:B2 and B2:C3 become their bounding box A1:C3, not two areas.
    xl.Merge(R("B2", "C3"));  // overlaps the first: one area covering both
    ASSERT_EQ(xl.Model().merges.size(), 1u);
    EXPECT_EQ(xl.Model().merges[0], R("A1", "C3"));
    xl.Merge(R("E5"));  // a single cell is no merged area
    EXPECT_EQ(xl.Model().merges.size(), 1u);
}

TEST_F(EngineTest, FormatsAreInternedAndReadBack) {
    const CellRange r = R("A1", "D50");
    xl.SetHorizontalAlignment(r, xl::HAlignRight);
    xl.SetVerticalAlignment(r, xl::VAlignCenter);
    xl.SetFontName(r, Sjis("ＭＳ 明朝"));
    xl.SetFontSize(r, 9);
    xl.SetFontBold(r, true);
    xl.SetWrapText(r, true);
    xl.SetShrinkToFit(r, true);
    xl.SetInteriorColorIndex(r, 6);
    // 200 cells, one style besides the default (intermediate styles of the steps are kept too).
    EXPECT_LE(xl.Model().styles.size(), 10u);
    // Every cell of the range has the one style; setting a format it already has makes no new
    // style, and the same steps on other cells end on that very style.
    const uint32_t shared = xl.Model().rows[0][0].style;
    // All 50 × 4 cells must carry the same style index as A1.
    for (int row = 0; row < 50; ++row)
        for (int col = 0; col < 4; ++col) ASSERT_EQ(xl.Model().rows[row][col].style, shared) << row << "," << col;
    const size_t styles = xl.Model().styles.size();
    // The cells already have bold, and B7 is already right-aligned, so neither call may add a
    // style.
    xl.SetFontBold(r, true);
    xl.SetHorizontalAlignment(R("B7"), xl::HAlignRight);
    EXPECT_EQ(xl.Model().styles.size(), styles);
    const CellRange other = R("F1", "F3");
    xl.SetHorizontalAlignment(other, xl::HAlignRight);
    xl.SetVerticalAlignment(other, xl::VAlignCenter);
    xl.SetFontName(other, Sjis("ＭＳ 明朝"));
    xl.SetFontSize(other, 9);
    xl.SetFontBold(other, true);
    xl.SetWrapText(other, true);
    xl.SetShrinkToFit(other, true);
    xl.SetInteriorColorIndex(other, 6);
    // F3 is rows[2][5]. Doing the same steps in the same order must end on the style made for
    // A1:D50.
    EXPECT_EQ(xl.Model().rows[2][5].style, shared);
    EXPECT_EQ(xl.Model().styles.size(), styles);
    const CellRange c = R("C40");
    EXPECT_EQ(xl.HorizontalAlignment(c), xl::HAlignRight);
    EXPECT_EQ(xl.VerticalAlignment(c), xl::VAlignCenter);
    EXPECT_EQ(xl.FontName(c), Sjis("ＭＳ 明朝"));
    EXPECT_EQ(xl.FontSize(c), 9);
    EXPECT_TRUE(xl.FontBold(c));
    EXPECT_TRUE(xl.WrapText(c));
    EXPECT_TRUE(xl.ShrinkToFit(c));
    EXPECT_EQ(xl.InteriorColorIndex(c), 6);
    // The font colour was never set, so it reads as automatic.
    EXPECT_EQ(xl.FontColorIndex(c), xl::ColorIndexAutomatic);
    // Any index outside the palette means no fill.
    for (int index : {0, 57, -4142, -4105}) {
        xl.SetInteriorColorIndex(c, index);
        EXPECT_EQ(xl.InteriorColorIndex(c), xl::None) << index;
    }
    // Alignment codes outside the accepted set, and a font size of 0, are refused rather than
    // stored.
    EXPECT_THROW(xl.SetHorizontalAlignment(c, 3), ExcelCallRejected);
    EXPECT_THROW(xl.SetVerticalAlignment(c, 0), ExcelCallRejected);
    EXPECT_THROW(xl.SetFontSize(c, 0), ExcelCallRejected);
}

TEST_F(EngineTest, BordersByCellAndByEdge) {
    // Border index 3 is the top, 4 the bottom, 1 the left, 2 the right, and 5 and 6 the two
    // diagonals.
    xl.SetBorderWeight(R("B2", "C3"), 3, xl::WeightMedium);  // top of every cell
    EXPECT_EQ(xl.BorderWeight(R("C3"), 3), xl::WeightMedium);
    EXPECT_EQ(xl.BorderLineStyle(R("C3"), 3), xl::LineContinuous);
    // The bottom edge of a range touches only its last row.
    xl.SetBorderWeight(R("B5", "C6"), xl::EdgeBottom, xl::WeightThick);
    // B5 is in the first row of B5:C6, so the bottom edge of the range leaves it without a line.
    EXPECT_EQ(xl.BorderLineStyle(R("B5"), 4), xl::None);
    EXPECT_EQ(xl.BorderWeight(R("C6"), 4), xl::WeightThick);
    EXPECT_EQ(xl.BorderWeight(R("B5", "C6"), xl::EdgeBottom), xl::WeightThick);
    // A line between two cells shows from either side.
    xl.SetBorderWeight(R("E1"), 2, xl::WeightHairline);
    // E1's right line (2) is read as F1's left line (1).
    EXPECT_EQ(xl.BorderLineStyle(R("F1"), 1), xl::LineContinuous);
    EXPECT_EQ(xl.BorderWeight(R("F1"), 1), xl::WeightHairline);
    EXPECT_EQ(xl.BorderLineStyle(R("B7"), 3), xl::LineContinuous);  // B6's bottom line
    // Diagonals.
    xl.SetBorderWeight(R("H8"), 5, xl::WeightThin);
    EXPECT_EQ(xl.BorderLineStyle(R("H8"), 5), xl::LineContinuous);
    EXPECT_EQ(xl.BorderLineStyle(R("H8"), 6), xl::None);
    // A weight of 0 and a border index of 13 are both refused.
    EXPECT_THROW(xl.SetBorderWeight(R("A1"), 3, 0), ExcelCallRejected);
    EXPECT_THROW(xl.SetBorderWeight(R("A1"), 13, xl::WeightThin), ExcelCallRejected);
}

TEST_F(EngineTest, SizesInCharactersAndPoints) {
    xl.SetColumnWidth(R("B1"), 10);
    xl.SetRowHeight(R("A3"), 22.5);
    EXPECT_EQ(xl.ColumnWidth(R("B7")), 10);
    // A new workbook's columns are 8.38 characters wide.
    EXPECT_EQ(xl.ColumnWidth(R("A1")), 8.38);  // the new workbook's default
    EXPECT_EQ(xl.RowHeight(R("C3")), 22.5);
    const int mdw = columnunits::MaxDigitWidth("ＭＳ Ｐゴシック", 11);
    // Each column turns into pixels through the digit width of the standard font. The pixel total
    // is then multiplied by 0.75 to give points.
    EXPECT_DOUBLE_EQ(xl.Width(R("B1", "C1")),
                     (columnunits::PixelsFromChars(10, mdw) + columnunits::PixelsFromChars(8.38, mdw)) * 0.75);
    // A2 keeps the default 13.5 points and A3 was set to 22.5.
    EXPECT_DOUBLE_EQ(xl.Height(R("A2", "A3")), 13.5 + 22.5);
    // A width of 256 characters and a negative height are refused.
    EXPECT_THROW(xl.SetColumnWidth(R("A1"), 256), ExcelCallRejected);
    EXPECT_THROW(xl.SetRowHeight(R("A1"), -1), ExcelCallRejected);
}

TEST_F(EngineTest, UsedRangeCoversValuesFormatsAndMerges) {
    // An empty sheet reports A1.
    EXPECT_EQ(xl.UsedRange(), R("A1"));
    xl.SetValue(R("C3"), "v");
    xl.SetFontBold(R("E2"), true);
    xl.Merge(R("B6", "C7"));
    // The C3 value, the E2 format and the B6:C7 merge give rows 2 to 7 and columns B to E.
    EXPECT_EQ(xl.UsedRange(), R("B2", "E7"));
    // A read file's cells beyond those the model keeps still count.
    WorkbookModel m = xl.Model();
    m.readUsedRange = R("A3", "G4");
    xl.LoadModel(m);
    // The stored A3:G4 widens the range left to column A and right to G: A2:G7.
    EXPECT_EQ(xl.UsedRange(), R("A2", "G7"));
}

TEST_F(EngineTest, OpenedWorkbookIsTheFileAsSaved) {
    test::TempFolder folder;
    const std::string path = folder.Folder() + "book.xlsx";
    xl.SetValue(R("B2"), Sjis("見出し"));
    xl.Merge(R("B2", "C3"));
    xl.SetColumnWidth(R("C1"), 12.5);
    // Set explicitly, so the file must keep 15 as well as the default.
    xl.SetRowHeight(R("A2"), 15);  // the file format's own default height
    xl.SetValue(R("A4"), "row of the workbook's default height (13.5)");
    xl.SaveAs(path);
    WorkbookEngine other;
    other.OpenWorkbook(path);
    EXPECT_EQ(other.RowHeight(other.Range("A2", "A2")), 15);
    // This row was never set, yet it must come back as 13.5 and not take on the file format's
    // default.
    EXPECT_EQ(other.RowHeight(other.Range("A4", "A4")), 13.5);
    EXPECT_EQ(other.Text(other.Range("B2", "B2")), Sjis("見出し"));
    EXPECT_EQ(other.MergeArea(other.Range("C3", "C3")), R("B2", "C3"));
    EXPECT_EQ(other.Width(other.Range("C1", "C1")), xl.Width(R("C1")));
    // A missing file throws, and the test accepts any Failure.
    EXPECT_THROW(other.OpenWorkbook(folder.Folder() + "missing.xlsx"), Failure);
}

TEST_F(EngineTest, PageSetupIsCheckedLikeTheSpreadsheetDoes) {
    // Zoom 0 stands for fitting to pages. 55 is accepted and 5 is refused.
    xl.SetPageNumber(PageMember::Zoom, 0);  // fitted to pages
    EXPECT_EQ(xl.PageNumber(PageMember::Zoom), 0);
    xl.SetPageNumber(PageMember::Zoom, 55);
    EXPECT_EQ(xl.PageNumber(PageMember::Zoom), 55);
    EXPECT_THROW(xl.SetPageNumber(PageMember::Zoom, 5), ExcelCallRejected);
    EXPECT_THROW(xl.SetPageNumber(PageMember::Orientation, 3), ExcelCallRejected);
    EXPECT_THROW(xl.SetPageNumber(PageMember::LeftMargin, -1), ExcelCallRejected);
    // The print area is a text member, so setting it as a number is refused.
    EXPECT_THROW(xl.SetPageNumber(PageMember::PrintArea, 1), ExcelCallRejected);

    xl.SetPageText(PageMember::PrintArea, "$A$1:$D$8");
    // The dollar signs are dropped when the area is read back, and an unfinished range is refused.
    EXPECT_EQ(xl.PageText(PageMember::PrintArea), "A1:D8");
    EXPECT_THROW(xl.SetPageText(PageMember::PrintArea, "A1:"), ExcelCallRejected);

    xl.SetPageText(PageMember::CenterFooter, Sjis("&P / &N 頁"));
    EXPECT_EQ(xl.PageText(PageMember::CenterFooter), Sjis("&P / &N 頁"));
    // Slot 4 of headerFooter is the centre footer, held in UTF-8.
    EXPECT_EQ(xl.Model().page.headerFooter[4], "&P / &N 頁");
    // The three parts of a footer share 255 characters.
    xl.SetPageText(PageMember::LeftFooter, std::string(120, 'x'));
    // The centre footer already holds 9 characters, so 120 + 9 + 130 = 259 goes past 255. The
    // header has its own 255, so 130 there is fine.
    EXPECT_THROW(xl.SetPageText(PageMember::RightFooter, std::string(130, 'y')), ExcelCallRejected);
    EXPECT_NO_THROW(xl.SetPageText(PageMember::RightHeader, std::string(130, 'y')));

    std::vector<int> many;
    for (int i = 0; i < 1024; ++i) many.push_back(i * 3);
    // 1024 breaks are refused; 1023 are kept.
    EXPECT_THROW(xl.SetRowBreaks(many), ExcelCallRejected);
    many.pop_back();
    xl.SetRowBreaks(many);
    EXPECT_EQ(xl.Model().page.rowBreaks.size(), 1023u);
}

TEST_F(EngineTest, SaveRefusesAHeaderTheFileCannotHoldAndLeavesNothing) {
    test::TempFolder folder;
    WorkbookModel m = xl.Model();
    // 300 characters is more than the engine itself accepts in a header, so only a loaded model
    // can carry it.
    m.page.headerFooter[1] = std::string(300, 'h');  // as a read file might carry it
    xl.LoadModel(m);
    EXPECT_THROW(xl.SaveAs(folder.Folder() + "a.xlsx"), ExcelCallFailed);
    // A failed save must not leave a partial file behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

TEST_F(EngineTest, PrintingAndShowingNeedADelivery) {
    // Without a delivery, printing throws. Asking to be shown is accepted, but Release then throws
    // because there is nothing to hand the workbook to.
    EXPECT_THROW(xl.PrintOut(1, 1, 1, false), ExcelCallFailed);
    xl.SetVisible(true);
    EXPECT_THROW(xl.Release(), ExcelCallFailed);

    auto delivery = std::make_shared<test::RecordingDelivery>();
    WorkbookEngine shown(delivery);
    shown.AddWorkbook();
    shown.PrintOut(2, 3, 4, true);
    ASSERT_EQ(delivery->prints.size(), 1u);
    // The saved workbook file existed when Print was called. The page range, copies and collate
    // flag pass through unchanged.
    EXPECT_TRUE(delivery->prints[0].fileExisted);
    EXPECT_EQ(delivery->prints[0].from, 2);
    EXPECT_EQ(delivery->prints[0].to, 3);
    EXPECT_EQ(delivery->prints[0].copies, 4);
    EXPECT_TRUE(delivery->prints[0].collate);
    std::string longTitle;
    // 180 three-byte characters make a title far longer than any file name. The delivery still
    // gets the whole title, in UTF-8, and a file path that exists.
    for (int i = 0; i < 90; ++i) longTitle += "一覧";  // 540 bytes: no file name can be that long
    shown.SetTitle(Sjis(longTitle));
    shown.SetVisible(true);
    shown.Release();
    ASSERT_EQ(delivery->shows.size(), 1u);
    EXPECT_EQ(delivery->shows[0].second, longTitle);
    EXPECT_TRUE(std::filesystem::exists(delivery->shows[0].first));
    // The handed-over file sits in its own folder, which the test removes.
    std::filesystem::remove_all(std::filesystem::path(delivery->shows[0].first).parent_path());

    // Quit or never shown: nothing is handed over.
    WorkbookEngine quit(delivery);
    quit.AddWorkbook();
    quit.SetVisible(true);
    quit.Quit();
    quit.Release();
    // After Quit, Release shows nothing, so the count stays at the one earlier show.
    EXPECT_EQ(delivery->shows.size(), 1u);
}

}  // namespace
}  // namespace quillo
