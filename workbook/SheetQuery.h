#pragma once
// Read-only questions about the first sheet of a WorkbookModel, by 0-based row and column: what a
// cell shows, its format, the merged area it belongs to, the lines at its sides, the sizes of
// columns and rows, and the used range. Sizes are those the list is laid out with (SheetBuilder),
// so that a sample reads as the list will be printed. Texts and font names stay UTF-8.
#include <string>

#include "workbook/WorkbookModel.h"

namespace quillo {

class SheetQuery {
public:
    explicit SheetQuery(const WorkbookModel& model) : model_(model) {}

    // The text the cell shows; empty for a cell the sheet never held.
    const std::string& Text(int row, int column) const;
    // The cell's format; a style the model does not hold reads as the default one.
    const CellStyle& Style(int row, int column) const;

    // The merged area the cell belongs to (the first the sheet lists), or the cell alone.
    CellRange MergeArea(int row, int column) const;
    bool IsMerged(int row, int column) const;

    // The line shown at side `index` (codes::BorderLeft .. codes::BorderDiagonalUp) of the cell: its
    // own, or the neighbour's on the same edge when the cell keeps none.
    BorderLine ShownBorder(int row, int column, int index) const;

    double ColumnWidth(int column) const;  // character units
    double RowHeight(int row) const;       // points
    // Points of columns first..last (each a whole number of pixels) and of rows first..last.
    double Width(int firstColumn, int lastColumn) const;
    double Height(int firstRow, int lastRow) const;

    // Every cell with a text or a format, every merged area and what a read file stated beyond
    // the kept cells; all zero when the sheet holds nothing.
    CellRange UsedRange() const;

private:
    const WorkbookModel& model_;
};

}  // namespace quillo
