/*
 * Answers read-only questions about a WorkbookModel's sheet without growing it. Rows or cells
 * never made read as empty text and the default style, and missing or NAN sizes read as the
 * sheet's defaults. Width sums whole pixels per column as SheetBuilder::WidthInPoints does, but
 * neither sizing method checks its range. Merged areas are found by a linear scan of the merge
 * list, so a lookup costs one pass over all merges.
 */
#include "workbook/SheetQuery.h"

#include <algorithm>
#include <cmath>

#include "base/Failure.h"
#include "workbook/ColumnUnits.h"

namespace quillo {

namespace {

// Returns null for any position outside the rows and cells made, negative ones included, so each
// caller falls back to a default.
const SheetCell* CellOf(const WorkbookModel& model, int row, int column) {
    if (row < 0 || static_cast<size_t>(row) >= model.rows.size()) return nullptr;
    const auto& cells = model.rows[static_cast<size_t>(row)];
    if (column < 0 || static_cast<size_t>(column) >= cells.size()) return nullptr;
    return &cells[static_cast<size_t>(column)];
}

bool Contains(const CellRange& a, int row, int column) {
    return row >= a.firstRow && row <= a.lastRow && column >= a.firstColumn && column <= a.lastColumn;
}

// A size of the list, or the sheet's default where the list has none (or NAN).
double SizeAt(const std::vector<double>& sizes, int i, double standard) {
    const auto k = static_cast<size_t>(i);
    return k < sizes.size() && !std::isnan(sizes[k]) ? sizes[k] : standard;
}

}  // namespace

const std::string& SheetQuery::Text(int row, int column) const {
    // A static empty string lets a reference be returned for absent cells.
    static const std::string none;
    const SheetCell* c = CellOf(model_, row, column);
    return c ? c->text : none;
}

const CellStyle& SheetQuery::Style(int row, int column) const {
    // A default CellStyle answers when the cell's style index is past model.styles.
    static const CellStyle standard;
    const SheetCell* c = CellOf(model_, row, column);
    const size_t index = c ? c->style : 0;
    return index < model_.styles.size() ? model_.styles[index] : standard;
}

CellRange SheetQuery::MergeArea(int row, int column) const {
    // The first merge containing the cell wins; a cell in no merge is its own 1×1 area.
    for (const auto& m : model_.merges)
        if (Contains(m, row, column)) return m;
    return CellRange{row, column, row, column};
}

bool SheetQuery::IsMerged(int row, int column) const {
    return std::any_of(model_.merges.begin(), model_.merges.end(),
                       [&](const CellRange& m) { return Contains(m, row, column); });
}

BorderLine SheetQuery::ShownBorder(int row, int column, int index) const {
    // The slot of the cell's own line, and the neighbour that shares the edge with its slot.
    int slot = index - codes::BorderLeft, nRow = -1, nColumn = -1, nSlot = -1;
    switch (index) {
    case codes::BorderLeft: nRow = row; nColumn = column - 1; nSlot = 1; break;
    case codes::BorderRight: nRow = row; nColumn = column + 1; nSlot = 0; break;
    case codes::BorderTop: nRow = row - 1; nColumn = column; nSlot = 3; break;
    case codes::BorderBottom: nRow = row + 1; nColumn = column; nSlot = 2; break;
    case codes::BorderDiagonalDown:
    case codes::BorderDiagonalUp: break;  // the diagonals belong to the cell alone
    default: throw InternalFault("SheetQuery::ShownBorder: not a side of a cell: " + std::to_string(index));
    }
    const BorderLine& own = Style(row, column).borders[static_cast<size_t>(slot)];
    // The cell's own line wins. Diagonals, and edges in row or column 0, never consult a
    // neighbour.
    if (own.lineStyle != codes::None || nSlot < 0 || nRow < 0 || nColumn < 0) return own;
    const BorderLine& other = Style(nRow, nColumn).borders[static_cast<size_t>(nSlot)];
    // For example, a cell with no left line shows its left neighbour's right line, if that one is
    // set.
    return other.lineStyle != codes::None ? other : own;
}

double SheetQuery::ColumnWidth(int column) const { return SizeAt(model_.columnWidths, column, model_.defaultColumnWidth); }

double SheetQuery::RowHeight(int row) const { return SizeAt(model_.rowHeights, row, model_.defaultRowHeight); }

double SheetQuery::Width(int firstColumn, int lastColumn) const {
    // Each column is a whole number of pixels wide in the standard font's digits.
    const int mdw = columnunits::MaxDigitWidth(model_.standardFontName, model_.standardFontSize);
    int pixels = 0;
    // When lastColumn < firstColumn, no column is added.
    for (int c = firstColumn; c <= lastColumn; ++c) pixels += columnunits::PixelsFromChars(ColumnWidth(c), mdw);
    return columnunits::PointsFromPixels(pixels);
}

double SheetQuery::Height(int firstRow, int lastRow) const {
    double points = 0;
    for (int r = firstRow; r <= lastRow; ++r) points += RowHeight(r);
    return points;
}

// The bounding box of every cell with text or a non-default style, every merged area, and the used
// range read with the workbook, if there is one. Text at (2,3) and a merge over rows 5–6, columns
// 0–1 give rows 2–6 and columns 0–3.
CellRange SheetQuery::UsedRange() const {
    // left starts at MaxColumns and right at -1, so the first column seen sets both.
    int top = -1, bottom = -1, left = codes::MaxColumns, right = -1;
    for (size_t row = 0; row < model_.rows.size(); ++row) {
        const auto& cells = model_.rows[row];
        for (size_t col = 0; col < cells.size(); ++col) {
            if (cells[col].text.empty() && cells[col].style == 0) continue;
            if (top < 0) top = static_cast<int>(row);
            bottom = static_cast<int>(row);
            left = std::min(left, static_cast<int>(col));
            right = std::max(right, static_cast<int>(col));
        }
    }
    auto add = [&](const CellRange& m) {
        // top at -1 means nothing has been seen yet, so a merge then sets it directly.
        top = top < 0 ? m.firstRow : std::min(top, m.firstRow);
        bottom = std::max(bottom, m.lastRow);
        left = std::min(left, m.firstColumn);
        right = std::max(right, m.lastColumn);
    };
    for (const auto& m : model_.merges) add(m);
    if (model_.readUsedRange) add(*model_.readUsedRange);
    // Nothing used anywhere returns a default CellRange.
    if (top < 0) return CellRange{};
    return CellRange{top, left, bottom, right};
}

}  // namespace quillo
