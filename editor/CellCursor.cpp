/*
 * Picks and moves the editor's cell cursor over model.cells, counting only up to the layout's cell
 * count capped at the table capacity. MoveCursor scans every other cell and keeps those whose row
 * (or column) span overlaps the current cell's and that start past its far edge. It then takes the
 * one with the smallest weighted distance.
 */
#include "editor/CellCursor.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "editor/FieldPalette.h"
#include "template/TemplateModel.h"

namespace quillo {

namespace {

// The cap keeps a layout that claims more cells than the table holds from indexing past the table.
int CellCount(const TemplateModel& model) { return std::min<int>(model.layout.cellCount, CellTableCapacity); }

// A span below 1 counts as 1, so a cell's last row or column is at least its own.
int LastRow(const TemplateCell& c) { return c.row + std::max(1, c.rowSpan) - 1; }
int LastColumn(const TemplateCell& c) { return c.column + std::max(1, c.columnSpan) - 1; }

bool Overlap(int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; }

}  // namespace

int FirstCursorCell(const TemplateModel& model) {
    const int count = CellCount(model);
    for (int i = 0; i < count; ++i)
        if (model.cells[i].isFieldCell == 1) return i;
    return count > 0 ? 0 : -1;
}

int MoveCursor(const TemplateModel& model, int from, CursorMove move) {
    const int count = CellCount(model);
    if (from < 0 || from >= count) return FirstCursorCell(model);
    const TemplateCell& here = model.cells[from];
    const bool across = move == CursorMove::Left || move == CursorMove::Right;
    int best = from;
    long bestDistance = LONG_MAX;
    for (int i = 0; i < count; ++i) {
        if (i == from) continue;
        const TemplateCell& c = model.cells[i];
        int gap;  // how far beyond `here` the cell starts, in rows or columns; negative: not beyond
        int offset;  // how far its row (or column) is from here's: the nearer line wins a tie
        if (across) {
            if (!Overlap(c.row, LastRow(c), here.row, LastRow(here))) continue;
            gap = move == CursorMove::Right ? c.column - LastColumn(here) : here.column - LastColumn(c);
            offset = std::abs(c.row - here.row);
        } else {
            if (!Overlap(c.column, LastColumn(c), here.column, LastColumn(here))) continue;
            gap = move == CursorMove::Down ? c.row - LastRow(here) : here.row - LastRow(c);
            offset = std::abs(c.column - here.column);
        }
        if (gap <= 0) continue;
        // The gap dominates. Gap 1 with offset 5 gives 1005 and beats gap 2 with offset 0 at 2000,
        // so the offset only breaks ties between equal gaps. On an equal distance the lower index
        // stays, since only a strictly smaller distance replaces it.
        const long distance = static_cast<long>(gap) * 1000 + offset;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

HeldField FieldHeld(const TemplateCell& cell) {
    if (cell.fieldNumber == RunningNumberField) return HeldField::RunningNumber;
    if (cell.fieldNumber == NoField) return HeldField::None;
    return HeldField::Field;
}

}  // namespace quillo
