// Writing a sheet by row and column: styles by id, merged areas, and a block of rows copied
// whole.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Failure.h"
#include "workbook/SheetBuilder.h"

namespace quillo {
namespace {

CellStyle Bold() {
    CellStyle s = NewWorkbookModel().styles[0];
    s.bold = true;
    return s;
}

TEST(SheetBuilder, EqualStylesShareOneIdAndAnAreaTakesItInOneCall) {
    WorkbookModel m = NewWorkbookModel();
    SheetBuilder b(m);
    const StyleId bold = b.AddStyle(Bold());
    EXPECT_NE(bold, 0u);
    EXPECT_EQ(b.AddStyle(Bold()), bold);
    EXPECT_EQ(b.AddStyle(m.styles[0]), 0u);  // the default style is known from the start
    b.SetStyle({1, 1, 2, 3}, bold);
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 3; ++col) EXPECT_EQ(b.StyleAt(row, col), bold) << row << "," << col;
    EXPECT_EQ(b.StyleAt(0, 0), 0u);
    EXPECT_EQ(b.StyleAt(3, 1), 0u);
    EXPECT_EQ(m.styles.size(), 2u);
}

TEST(SheetBuilder, MergeTakesInTheAreasItTouchesAndKeepsTheTopLeftText) {
    WorkbookModel m = NewWorkbookModel();
    SheetBuilder b(m);
    b.SetText(0, 0, "keep");
    b.SetText(0, 1, "lost");
    b.SetText(1, 2, "lost too");
    b.Merge({1, 1, 1, 2});
    b.Merge({0, 0, 1, 1});
    ASSERT_EQ(m.merges.size(), 1u);
    EXPECT_EQ(m.merges[0], (CellRange{0, 0, 1, 2}));
    EXPECT_EQ(m.rows[0][0].text, "keep");
    EXPECT_EQ(m.rows[0][1].text, "");
    EXPECT_EQ(m.rows[1][2].text, "");
    b.Merge({5, 5, 5, 5});  // one cell is no merged area
    EXPECT_EQ(m.merges.size(), 1u);
}

// A two-row block: texts, a style, a merged area, both heights and a page break after it.
TEST(SheetBuilder, CopiedRowsCarryCellsMergesHeightsAndBreaks) {
    WorkbookModel m = NewWorkbookModel();
    SheetBuilder b(m);
    const StyleId bold = b.AddStyle(Bold());
    b.SetText(0, 0, "a");
    b.SetText(1, 2, "b");
    b.SetStyle({1, 0, 1, 1}, bold);
    b.Merge({0, 1, 1, 1});
    b.SetText(0, 9, "beyond the copied columns");
    b.SetRowHeight(0, 30);
    b.SetRowHeight(1, 12);
    m.page.rowBreaks = {1};
    // Something already at the target is replaced: its text and its merged area.
    b.SetText(5, 0, "old");
    b.Merge({5, 2, 6, 2});

    for (int to : {4, 5, 10}) {
        SCOPED_TRACE(to);
        b.CopyRows(0, 2, to, 4);
    }
    for (int top : {5, 10}) {
        EXPECT_EQ(m.rows[top][0].text, "a");
        EXPECT_EQ(m.rows[top + 1][2].text, "b");
        EXPECT_EQ(b.StyleAt(top + 1, 1), bold);
        EXPECT_EQ(m.rowHeights.at(top), 30);
        EXPECT_EQ(m.rowHeights.at(top + 1), 12);
        EXPECT_LE(m.rows[top].size(), 4u) << "columns past the block are not copied";
    }
    // The copy at 4 was overlapped by the one at 5: what is left of it is its first row.
    EXPECT_EQ(m.rows[4][0].text, "a");
    EXPECT_EQ(m.merges, (std::vector<CellRange>{{0, 1, 1, 1}, {5, 1, 6, 1}, {10, 1, 11, 1}}));
    EXPECT_EQ(m.page.rowBreaks, (std::vector<int>{1, 5, 6, 11}));
}

TEST(SheetBuilder, RowsCopiedWithoutHeightsKeepTheirOwn) {
    WorkbookModel m = NewWorkbookModel();
    SheetBuilder b(m);
    b.SetText(0, 0, "a");
    b.SetRowHeight(0, 30);
    b.SetRowHeight(3, 20);
    b.CopyRows(0, 2, 2, 1, RowHeights::Kept);
    EXPECT_EQ(m.rows[2][0].text, "a");
    EXPECT_TRUE(std::isnan(m.rowHeights.at(2)));
    EXPECT_EQ(m.rowHeights.at(3), 20);
    // Rows without cells of their own stay without: nothing is written for them.
    b.CopyRows(0, 2, 8, 1);
    EXPECT_TRUE(m.rows.at(9).empty());
}

TEST(SheetBuilder, WidthAndHeightInPointsFollowTheSheetsUnits) {
    WorkbookModel m = NewWorkbookModel();  // ＭＳ Ｐゴシック 11: 8-pixel digits
    SheetBuilder b(m);
    b.SetColumnWidth(1, 10);
    b.SetRowHeight(1, 20);
    // 8.38 characters are 72 pixels, 10 characters 85.
    EXPECT_DOUBLE_EQ(b.WidthInPoints(0, 1), (72 + 85) * 0.75);
    EXPECT_DOUBLE_EQ(b.HeightInPoints(0, 2), 13.5 + 20 + 13.5);
}

TEST(SheetBuilder, CallsOutsideTheSheetAreBugs) {
    WorkbookModel m = NewWorkbookModel();
    SheetBuilder b(m);
    EXPECT_THROW(b.SetText(-1, 0, "x"), InternalFault);
    EXPECT_THROW(b.SetText(0, codes::MaxColumns, "x"), InternalFault);
    EXPECT_THROW(b.SetText(codes::MaxRows, 0, "x"), InternalFault);
    EXPECT_THROW(b.SetStyle({0, 0, 0, 0}, 7), InternalFault);
    EXPECT_THROW(b.Merge({2, 2, 1, 1}), InternalFault);
    EXPECT_THROW(b.SetColumnWidth(0, 256), InternalFault);
    EXPECT_THROW(b.SetRowHeight(0, -1), InternalFault);
    EXPECT_THROW(b.CopyRows(0, 3, 2, 4), InternalFault);  // onto itself
    EXPECT_THROW(b.CopyRows(0, 2, codes::MaxRows - 1, 4), InternalFault);
    CellStyle noFont = Bold();
    noFont.fontName.clear();
    EXPECT_THROW(b.AddStyle(noFont), InternalFault);
}

}  // namespace
}  // namespace quillo
