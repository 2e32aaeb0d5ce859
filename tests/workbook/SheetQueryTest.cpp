// The read-only questions the capture asks of a workbook model: lines shared with a neighbour,
// merged areas, sizes in whole pixels and the sheet's defaults, and the used range.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Failure.h"
#include "workbook/ColumnUnits.h"
#include "workbook/SheetQuery.h"

namespace quillo {
namespace {

BorderLine Line(int style, int weight) { return BorderLine{style, weight}; }

// A 3 x 3 sheet: B2 (style 1) keeps a thick left line and a diagonal; A2 (style 2) keeps a
// medium right line and B1 (style 2) a dashed bottom line, which B2 shows as its own top.
WorkbookModel Sheet() {
    WorkbookModel m;
    CellStyle b2;
    b2.borders[0] = Line(codes::LineContinuous, codes::WeightThick);
    b2.borders[4] = Line(codes::LineContinuous, codes::WeightThin);
    CellStyle neighbour;
    neighbour.borders[1] = Line(codes::LineContinuous, codes::WeightMedium);
    neighbour.borders[3] = Line(codes::LineDash, codes::WeightThin);
    m.styles = {CellStyle{}, b2, neighbour};
    m.rows.assign(3, std::vector<SheetCell>(3));
    m.rows[1][1] = SheetCell{"中", 1};
    m.rows[1][0].style = 2;
    m.rows[0][1].style = 2;
    return m;
}

TEST(SheetQuery, ALineIsTheCellsOwnOrItsNeighboursOnTheSameEdge) {
    const WorkbookModel m = Sheet();
    const SheetQuery q(m);
    EXPECT_EQ(q.ShownBorder(1, 1, codes::BorderLeft), Line(codes::LineContinuous, codes::WeightThick));  // its own wins
    EXPECT_EQ(q.ShownBorder(1, 1, codes::BorderTop), Line(codes::LineDash, codes::WeightThin));          // B1's bottom
    EXPECT_EQ(q.ShownBorder(1, 1, codes::BorderRight).lineStyle, codes::None);
    EXPECT_EQ(q.ShownBorder(1, 1, codes::BorderDiagonalDown), Line(codes::LineContinuous, codes::WeightThin));
    EXPECT_EQ(q.ShownBorder(1, 0, codes::BorderRight), Line(codes::LineContinuous, codes::WeightMedium));
    // C2 keeps no left line, nor does B2 a right one.
    EXPECT_EQ(q.ShownBorder(1, 2, codes::BorderLeft).lineStyle, codes::None);
    // Nothing lies above row 1 or left of column A; a diagonal is never a neighbour's.
    EXPECT_EQ(q.ShownBorder(0, 0, codes::BorderTop).lineStyle, codes::None);
    EXPECT_EQ(q.ShownBorder(0, 1, codes::BorderDiagonalUp).lineStyle, codes::None);
    EXPECT_THROW(q.ShownBorder(1, 1, codes::EdgeLeft), InternalFault);

    EXPECT_EQ(q.Text(1, 1), "中");
    EXPECT_EQ(q.Text(50, 50), "");
    EXPECT_EQ(&q.Style(50, 50), &m.styles[0]);
}

TEST(SheetQuery, MergedAreasSizesAndTheUsedRange) {
    WorkbookModel m = Sheet();
    m.merges = {CellRange{4, 1, 5, 3}};
    m.standardFontName = "ＭＳ Ｐゴシック";
    m.standardFontSize = 11;
    m.columnWidths = {10.5, NAN, 3.25};
    m.defaultColumnWidth = 8.38;
    m.rowHeights = {NAN, 30};
    m.defaultRowHeight = 13.5;
    const SheetQuery q(m);

    EXPECT_EQ(q.MergeArea(5, 2), (CellRange{4, 1, 5, 3}));
    EXPECT_TRUE(q.IsMerged(5, 2));
    EXPECT_EQ(q.MergeArea(3, 2), (CellRange{3, 2, 3, 2}));
    EXPECT_FALSE(q.IsMerged(3, 2));

    EXPECT_DOUBLE_EQ(q.ColumnWidth(0), 10.5);
    EXPECT_DOUBLE_EQ(q.ColumnWidth(1), 8.38);  // NAN: the default
    EXPECT_DOUBLE_EQ(q.ColumnWidth(9), 8.38);
    EXPECT_DOUBLE_EQ(q.RowHeight(0), 13.5);
    EXPECT_DOUBLE_EQ(q.RowHeight(1), 30);
    // Each column a whole number of pixels in the standard font's digits, then in points.
    const int mdw = columnunits::MaxDigitWidth(m.standardFontName, m.standardFontSize);
    const int pixels = columnunits::PixelsFromChars(10.5, mdw) + columnunits::PixelsFromChars(8.38, mdw) +
                       columnunits::PixelsFromChars(3.25, mdw);
    EXPECT_DOUBLE_EQ(q.Width(0, 2), pixels * 0.75);
    EXPECT_DOUBLE_EQ(q.Height(0, 2), 13.5 + 30 + 13.5);

    // Cells with a text or a format, merged areas, and what the file said beyond the kept cells.
    EXPECT_EQ(q.UsedRange(), (CellRange{0, 0, 5, 3}));
    m.readUsedRange = CellRange{2, 2, 40, 7};
    EXPECT_EQ(SheetQuery(m).UsedRange(), (CellRange{0, 0, 40, 7}));
    EXPECT_EQ(SheetQuery(WorkbookModel{}).UsedRange(), CellRange{});
}

}  // namespace
}  // namespace quillo
